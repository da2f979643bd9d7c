// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line as processes see it: --help and --version without a display, the one
// line and status 1 when there is no display; and the data folder the desktop entry starts in.
#include "shell/commandline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;

// Checks the command line at two levels. The display tests run the built program as a child
// process with a prepared environment and settings file, and judge its exit status and both
// outputs. The others call ParseCommandLine and EnterDataDir directly in the test process; the
// latter changes the working directory of the whole process, so that directory is noted before
// each such test.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void withoutADisplay_data();
    void withoutADisplay();
    void parse_data();
    void parse();
    void refused_data();
    void refused();
    void dataDirIsCreatedAndEntered();
    void dataDirThatCannotBeMadeIsReported();
};

// No display of any kind: no X11, no Wayland, no platform chosen by hand.
void TestCommandLine::withoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    // 0 for an answered --help or --version, 1 without a display, 2 for arguments that are
    // refused.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // "NAME=VALUE" set, "NAME" removed; and the settings file's lines.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("settings");
    // A dot does not match a line end, so (.*\n)* steps over whole lines to the one that begins
    // with --data-dir.
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << "^Aufruf: tavo \\[OPTION\\]\n(.*\n)*  --data-dir .*"
                            << "" << QStringList{} << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "^Aufruf: tavo"
                        << "" << QStringList{} << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "^TAVO 0\\.98\n$"
                               << "" << QStringList{} << "";
    // Here ^ and $ mean the ends of the whole output and not of each line, so ^$ rejects any
    // printed text.
    QTest::newRow("the game itself") << QStringList{} << 1 << "^$"
                                     << "^tavo: Keine grafische Anzeige erreichbar[^\n]*\n$" << QStringList{}
                                     << "";
    QTest::newRow("the game in its data folder")
        << QStringList{"--data-dir"} << 1 << "^$"
        << "^tavo: Keine grafische Anzeige erreichbar[^\n]*\n$" << QStringList{} << "";
    // Names without '=' are removed. LC_ALL and LC_MESSAGES outrank LANG, so values left over from
    // the machine running the test would decide the language in these rows.
    const QStringList desktop{"TAVO_LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    QTest::newRow("--help on an English desktop")
        << QStringList{"--help"} << 0
        << "^Usage: tavo \\[OPTION\\]\n(.*\n)*  --data-dir .*start in the game's"
        << "" << desktop + QStringList{"LANGUAGE=en_GB:en", "LANG=en_GB.UTF-8"} << "";
    // A desktop language that is neither German nor English falls back to German.
    QTest::newRow("--help on a French desktop, in German")
        << QStringList{"--help"} << 0 << "^Aufruf: tavo"
        << "" << desktop + QStringList{"LANGUAGE", "LANG=fr_FR.UTF-8"} << "";
    // The settings file wins over the desktop's language; the next row shows the same the other
    // way round.
    QTest::newRow("--help in English from the settings file")
        << QStringList{"--help"} << 0 << "^Usage: tavo"
        << "" << desktop + QStringList{"LANGUAGE=de", "LANG=de_DE.UTF-8"} << "language=en\n";
    QTest::newRow("German chosen on an English desktop")
        << QStringList{"-h"} << 0 << "^Aufruf: tavo"
        << "" << desktop + QStringList{"LANGUAGE=en", "LANG=en_US.UTF-8"} << "language=de\n";
    QTest::newRow("the game in English without a display")
        << QStringList{} << 1 << "^$"
        << "^tavo: no graphical display reachable[^\n]*\n$" << QStringList{"TAVO_LANGUAGE=en"} << "";
    // An option of nobody's used to open the game silently.
    QTest::newRow("an unknown option")
        << QStringList{"--fullscreen"} << 2 << "^$"
        << "^tavo: Unbekannte Option „--fullscreen“\\. „tavo --help“ zeigt die "
           "Optionen\\.\n$"
        << QStringList{} << "";
    // The refusal comes before the help: nothing goes to the standard output, although --help
    // stands first.
    QTest::newRow("an unknown option beside --help")
        << QStringList{"--help", "-q"} << 2 << "^$"
        << "^tavo: Unbekannte Option „-q“\\." << QStringList{} << "";
    QTest::newRow("a word that is no option")
        << QStringList{"spiel.tavo"} << 2 << "^$"
        << "^tavo: Unerwartetes Argument „spiel\\.tavo“\\." << QStringList{} << "";
    QTest::newRow("an unknown option in English")
        << QStringList{"--fullscreen"} << 2 << "^$"
        << "^tavo: Unknown option \"--fullscreen\"\\. \"tavo --help\" shows the options\\.\n$"
        << QStringList{"TAVO_LANGUAGE=en"} << "";
}

void TestCommandLine::withoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QStringList, environment);
    QFETCH(QString, settings);
    QTemporaryDir home;
    QProcess process;
    // Starts from the real environment, so the program still finds what it needs to run, such as
    // library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    for (const QString& variable : environment) {
        // Only the first '=' separates: section('=', 1) returns all that follows it, further '='
        // signs included.
        if (variable.contains('='))
            env.insert(variable.section('=', 0, 0), variable.section('=', 1));
        else
            env.remove(variable);
    }
    // Written in every row, also empty, into the folder that XDG_CONFIG_HOME names below, so the
    // user's own settings play no part.
    QFile config(home.filePath("tavo.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(settings.toUtf8());
    config.close();
    // Without WAYLAND_DISPLAY a Wayland client still tries the default socket in this folder; an
    // empty folder has none.
    env.insert("XDG_RUNTIME_DIR", home.path());
    // The row with --data-dir enters its folder below this one and leaves the user's real data
    // alone.
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.path());
    process.setProcessEnvironment(env);
    process.start(TAVO_BINARY, arguments);
    QVERIFY(process.waitForFinished(30000));
    // Qt aborts by itself when it can start no platform plugin, which would count as a crash. The
    // exit code means something only after a normal exit, so this comes first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit); // no abort
    QCOMPARE(process.exitCode(), status);
    const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(QRegularExpression(out).match(stdOut).hasMatch(), qPrintable(stdOut));
    // An empty pattern would match any output, so an empty err is compared as text and demands
    // silence.
    if (err.isEmpty())
        QCOMPARE(stdErr, QString());
    else
        QVERIFY2(QRegularExpression(err).match(stdErr).hasMatch(), qPrintable(stdErr));
}

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    // The dash keeps a missing option apart from a bare --data-dir, which gives an empty but
    // present value.
    QTest::addColumn<QString>("dataDir"); // "-" for none
    QTest::newRow("nothing") << QStringList{} << false << false << "-";
    QTest::newRow("the own data folder") << QStringList{"--data-dir"} << false << false << "";
    QTest::newRow("a folder of one's own")
        << QStringList{"--data-dir=/srv/tavo"} << false << false << "/srv/tavo";
    QTest::newRow("the toolkit's options are not ours")
        << QStringList{"-platform", "offscreen"} << false << false << "-";
    QTest::newRow("help among others") << QStringList{"-style", "fusion", "--help"} << true << false << "-";
    QTest::newRow("version") << QStringList{"--version"} << false << true << "-";
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, dataDir);
    // Owns the strings that argv points into, so it must live as long as argv. The first entry is
    // the program's name, as in main().
    std::vector<QByteArray> bytes{"tavo"};
    for (const QString& a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    QCOMPARE(line.help, help);
    QCOMPARE(line.version, version);
    // Presence is compared first, and the value is read only if there is one.
    QCOMPARE(line.dataDir.has_value(), dataDir != "-");
    if (line.dataDir)
        QCOMPARE(*line.dataDir, dataDir);
}

void TestCommandLine::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // empty: accepted
    // The toolkit's options come with a separate value, a joined one or none. The parser has to
    // know which take a value, or offscreen and :1 would be refused as stray words.
    QTest::newRow("the toolkit's own, with their values")
        << QStringList{"-platform", "offscreen", "-style=fusion", "--reverse", "-display", ":1"} << "";
    // If --data-dir took the next word as its folder, 800x600 would be left over and refused.
    QTest::newRow("ours with the toolkit's")
        << QStringList{"--data-dir", "-qwindowgeometry", "800x600"} << "";
    QTest::newRow("a long option unknown") << QStringList{"--spiel"} << "Unbekannte Option „--spiel“.";
    QTest::newRow("a letter unknown") << QStringList{"-x"} << "Unbekannte Option „-x“.";
    QTest::newRow("a word") << QStringList{"los"} << "Unerwartetes Argument „los“.";
    // The option stands last, so no word is left to be its value.
    QTest::newRow("a value missing") << QStringList{"-platform"} << "Der Option „-platform“ fehlt ihr Wert.";
}

void TestCommandLine::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    std::vector<QByteArray> bytes{"tavo"};
    for (const QString& a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes)
        argv.push_back(b.constData());
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // An accepted line has no error set, which the table writes as an empty text.
    QCOMPARE(line.error.value_or(QString()), error);
}

void TestCommandLine::dataDirIsCreatedAndEntered() {
    const QString before = QDir::currentPath();
    QTemporaryDir root;
    qputenv("XDG_DATA_HOME", root.filePath("share").toLocal8Bit());
    QString error;
    // An empty path selects the program's own folder, tavo below XDG_DATA_HOME. Neither share nor
    // tavo exists yet, so both levels have to be created.
    QVERIFY(EnterDataDir(QString(), error));
    // The canonical path resolves symbolic links, as the temporary folder may be reached through
    // one while the current path is reported without it.
    QCOMPARE(QDir::currentPath(), QDir(root.filePath("share/tavo")).canonicalPath());
    QVERIFY(EnterDataDir(root.filePath("elsewhere/deeper"), error));
    QCOMPARE(QDir::currentPath(), QDir(root.filePath("elsewhere/deeper")).canonicalPath());
    // Leaves the temporary folder before it is deleted at the end of the test, and gives later
    // tests the old directory.
    QDir::setCurrent(before);
}

void TestCommandLine::dataDirThatCannotBeMadeIsReported() {
    const QString before = QDir::currentPath();
    QTemporaryDir root;
    // A plain file where a parent folder is needed makes creation fail for every user, even one
    // whom permissions would not stop.
    QFile blocker(root.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    QVERIFY(!EnterDataDir(root.filePath("file/tavo"), error));
    // The message must name the folder, so the user can tell which path failed.
    QVERIFY2(error.contains(root.filePath("file/tavo")), qPrintable(error));
    // A failed call must leave the working directory as it was.
    QCOMPARE(QDir::currentPath(), before);
}

// The game runs only as a child process, so this program needs no display of its own.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
