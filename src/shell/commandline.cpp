// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Options, the data folder and the check for a display.
#include "shell/commandline.h"
#include "common/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTranslator>

#include <array>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tavo {

namespace {

// Turns the program's arguments into a CommandLine, supplies the texts for usage, version and
// refusal, enters the data folder and guards the start against a missing display. Parsing prints
// nothing and does not exit: a problem is put into the result's error, which RefusalText turns
// into a message. The display guard is a pair of calls around the creation of the application:
// BeginDisplayGuard installs a message handler that holds messages back, and EndDisplayGuard
// restores the former one and replays them. The two share the file's global variables.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(tavo::CommandLine)
};

} // namespace

// Takes the whole argv, program name included, since the parser skips the first word itself. It
// uses parse() rather than process(), which would print and exit on an error by itself.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    QStringList arguments;
    for (int n = 0; n < argc; ++n) {
        // Only the bare word is rewritten; "--data-dir=/x" passes as it is. With "--data-dir /x"
        // the option gets an empty value and "/x" is left as a positional argument, which is
        // refused below.
        const QString arg = QString::fromLocal8Bit(argv[n]);
        // "--data-dir" alone names the own folder: an empty value, so it takes no word after it.
        arguments << (arg == QStringLiteral("--data-dir") ? QStringLiteral("--data-dir=") : arg);
    }
    QCommandLineParser parser;
    // The toolkit's options ("-platform offscreen") are words of their own, not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    // The value name is what makes the parser expect a value for this option.
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    parser.addOptions({help, version, dataDir});
    // The options Qt's application classes and their X11 and Wayland platforms take for themselves.
    static const std::array<const char*, 23> kToolkitWithValue{"platform",
                                                               "platformpluginpath",
                                                               "platformtheme",
                                                               "plugin",
                                                               "qwindowgeometry",
                                                               "geometry",
                                                               "qwindowtitle",
                                                               "title",
                                                               "qwindowicon",
                                                               "icon",
                                                               "display",
                                                               "name",
                                                               "visual",
                                                               "style",
                                                               "stylesheet",
                                                               "session",
                                                               "qmljsdebugger",
                                                               "fn",
                                                               "font",
                                                               "bg",
                                                               "fg",
                                                               "btn",
                                                               "im"};
    static const std::array<const char*, 6> kToolkitFlags{"reverse", "widgetcount", "nograb",
                                                          "dograb",  "sync",        "testability"};
    // Declared so that the parser accepts them and takes their values along: without this,
    // "-platform offscreen" would be an unknown option followed by a stray argument. Their values
    // are not read here.
    for (const char* name : kToolkitWithValue) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("VALUE"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option{QString::fromLatin1(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    CommandLine line;
    if (!parser.parse(arguments)) {
        // The names come without dashes, so the message puts them back by length: "x" is shown as
        // "-x", "foo" as "--foo", even if it was typed with one dash. Only the first unknown
        // option is named.
        const QStringList unknown = parser.unknownOptionNames();
        // Otherwise an option that takes a value came last, without one.
        line.error =
            unknown.isEmpty()
                ? Texts::tr("Der Option „%1“ fehlt ihr Wert.").arg(arguments.back())
                : Texts::tr("Unbekannte Option „%1“.")
                      .arg((unknown.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                           unknown.front());
    } else if (!parser.positionalArguments().isEmpty()) {
        line.error = Texts::tr("Unerwartetes Argument „%1“.").arg(parser.positionalArguments().front());
    }
    // Filled in even when an error was found, so the caller decides which of them comes first.
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    // An empty value still counts as set and stands for the own folder, which EnterDataDir fills
    // in. If the option is repeated, the last value counts.
    if (parser.isSet(dataDir))
        line.dataDir = parser.value(dataDir);
    return line;
}

// Ends without a line break, unlike the usage and version texts.
QString RefusalText(const CommandLine& line) {
    return Texts::tr("%1 „tavo --help“ zeigt die Optionen.").arg(line.error.value_or(QString()));
}

QString UsageText() {
    return Texts::tr("Aufruf: tavo [OPTION]\n"
                     "TAVO, ein Wettrennen auf dem Brett für einen bis vier Spieler, auch im Netzwerk.\n"
                     "\n"
                     "  --data-dir          im eigenen Datenordner starten (%1),\n"
                     "                      der angelegt wird, wenn er fehlt\n"
                     "  --data-dir=ORDNER   in diesem Ordner starten\n"
                     "  --help              diese Hilfe zeigen\n"
                     "  --version           die Version zeigen\n"
                     "\n"
                     "Ohne Option ist das aktuelle Verzeichnis der Ordner für bg.bmp, tavo.dat und sounds.\n"
                     "Einstellungen stehen in ~/.config/tavo.conf.\n")
        .arg(DefaultDataDir());
}

QString VersionText() {
    return QStringLiteral("TAVO %1\n").arg(QLatin1String(kVersion));
}

// The generic location does not depend on an application or organisation name, so "tavo" is added
// here; on Linux this is usually ~/.local/share/tavo.
QString DefaultDataDir() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("tavo"));
}

// Changes the working directory of the whole process, so relative file names refer to the folder
// from then on. Missing parent folders are created too, and an existing folder is no failure. The
// error is written only when false is returned.
bool EnterDataDir(const QString& dir, QString& error) {
    const QString path = dir.isEmpty() ? DefaultDataDir() : dir;
    if (!QDir().mkpath(path) || !QDir::setCurrent(path)) {
        error = Texts::tr("Der Datenordner %1 kann nicht angelegt oder geöffnet werden.").arg(path);
        return false;
    }
    return true;
}

namespace {

bool g_guarding = false;
QString g_noDisplay;
QtMessageHandler g_previous = nullptr;
std::vector<std::pair<QtMsgType, QString>> g_held;
// Stands in for the context of held messages, whose pointers need not outlive the handler's call.
QMessageLogContext g_noContext;

// A fatal message ends the program here with the prepared line and status 1, before Qt can abort.
// _Exit skips static destructors and exit handlers, and the held messages are dropped.
void Guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(qUtf8Printable(g_noDisplay), stderr);
        std::_Exit(1);
    }
    if (!g_guarding) {
        g_previous(type, context, message);
        return;
    }
    // Held back: when the display is missing they would only repeat the one line above.
    g_held.emplace_back(type, message);
}

} // namespace

void BeginDisplayGuard(const QTranslator* translation) {
    // No application yet, so no installed translation either: the one it will get.
    const char* text = QT_TRANSLATE_NOOP(
        "tavo::CommandLine", "tavo: Keine grafische Anzeige erreichbar – TAVO braucht eine X11- oder "
                             "Wayland-Sitzung (DISPLAY oder WAYLAND_DISPLAY).\n");
    // Without a translator, or when it has no entry for the text, the German source text is used.
    const QString translated = translation ? translation->translate("tavo::CommandLine", text) : QString();
    g_noDisplay = translated.isEmpty() ? QString::fromUtf8(text) : translated;
    // The text and the flag are ready before the handler is installed, as a message may come at
    // once.
    g_guarding = true;
    g_previous = qInstallMessageHandler(Guard);
}

// The former handler is back in place before the replay, which keeps the order and type of the
// messages but not their source context.
void EndDisplayGuard() {
    g_guarding = false;
    qInstallMessageHandler(g_previous);
    for (const auto& [type, message] : g_held)
        g_previous(type, g_noContext, message);
    g_held.clear();
}

} // namespace tavo
