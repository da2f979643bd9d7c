// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text has a finished translation that keeps what the program fills in, and lupdate finds no
// text in the sources that the translation files lack.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Checks the translation files against the program's texts. ReadTs flattens a .ts file into a list
// of Message, and the tests compare those messages with rules or with each other. The rows come
// from a JSON file that names each .ts file and the lupdate arguments belonging to it;
// tsFiles_data turns it into rows for all three tests. Two tests only read the files, while the
// third runs lupdate on a copy and expects it to come out unchanged.
struct Message {
    QString context;
    QString source;
    QStringList translations; // one, or one per plural form
    QString type;             // "unfinished", "vanished", "obsolete" or empty
    bool operator==(const Message&) const = default;
};

// Reads the XML as a stream: the last <name> seen is the context of the messages after it, and a
// message joins the list when its <translation> ends. Gives nullopt when the file cannot be opened
// or is not well-formed, so that a broken file is never taken for one with few messages.
std::optional<QList<Message>> ReadTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts from a fresh value, or the translations of the message before would stay in
            // the list.
            message = Message{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the start element and are gone after the next readNext, so
            // the type is read before the loop.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // Plural forms stand in <numerusform> elements of their own.
            QString text;
            // atEnd is also true after a parse error, which ends the loop on a file that breaks
            // off inside a translation. The text gathered between <numerusform> elements is only
            // layout and is dropped below.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("translation")) && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    message.translations << xml.readElementText();
                else if (xml.isCharacters())
                    text += xml.text();
            }
            // An empty <translation> still adds one empty string, so the list is never empty and
            // everyTextTranslated can notice the gap.
            if (message.translations.isEmpty())
                message.translations << text;
            messages << message;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return messages;
}

// The macro holds the path as a string literal. A file that is missing or is not a JSON object
// gives an empty object, which tsFiles_data reports.
QJsonObject Runs() {
    QFile file(QStringLiteral(TAVO_LUPDATE_RUNS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString Where(const Message& m) {
    return m.context + QStringLiteral(": \"") + m.source + QStringLiteral("\"");
}

// Sorted, because a translation may change the order; repeats are kept, so a number used twice
// must appear twice. "%L2 of %1" gives "%1", "%2", the same as "%1: %2".
QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured().remove(QLatin1Char('L'));
    found.sort();
    return found;
}

// A menu or button text's key letter: one "&" that is not "&&".
bool HasMnemonic(const QString& text) {
    // "&File" and "Save && &Quit" match; "R && D" does not, since neither of its two signs has
    // both a neighbour other than "&" before it and a letter after it.
    static const QRegularExpression mnemonic(QStringLiteral("(^|[^&])&[^& ]"));
    return mnemonic.match(text).hasMatch();
}

// The blanks before and after a text; a translation that begins with a full stop or another mark
// follows the run before it directly (" wurde von NAME gekickt." becomes " was kicked by NAME.").
bool SameEdges(const QString& translation, const QString& source) {
    static const QRegularExpression leading(QStringLiteral("^\\s*"));
    static const QRegularExpression trailing(QStringLiteral("\\s*$"));
    if (trailing.match(translation).captured() != trailing.match(source).captured())
        return false;
    // Only the translation's first character decides this; the blanks at the end have been
    // compared already and get no such exception.
    const bool closesUp = !translation.isEmpty() && QStringLiteral(".,;:!?").contains(translation.front());
    return closesUp || leading.match(translation).captured() == leading.match(source).captured();
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs no slot whose name ends in _data as a test of its own, so this one serves only
    // as the shared source of rows for the three below.
    void tsFiles_data();
    void everyTextTranslated_data() { tsFiles_data(); }
    void everyTextTranslated();
    void translationsKeepWhatIsFilledIn_data() { tsFiles_data(); }
    void translationsKeepWhatIsFilledIn();
    void lupdateFindsNothingNew_data() { tsFiles_data(); }
    void lupdateFindsNothingNew();
};

void TestTranslations::tsFiles_data() {
    QTest::addColumn<QString>("ts");
    QTest::addColumn<QStringList>("arguments");
    const QJsonObject runs = Runs();
    QVERIFY2(!runs.isEmpty(), TAVO_LUPDATE_RUNS " cannot be read");
    for (const QJsonValue& run : runs.value(QLatin1String("runs")).toArray()) {
        const QString ts = run[QLatin1String("ts")].toString();
        QStringList arguments;
        for (const QJsonValue& argument : run[QLatin1String("arguments")].toArray())
            arguments << argument.toString();
        // The row is named after the last part of the path: "a/b/x.ts" becomes "x.ts".
        QTest::newRow(qPrintable(ts.section(QLatin1Char('/'), -1))) << ts << arguments;
    }
}

void TestTranslations::everyTextTranslated() {
    QFETCH(QString, ts);
    const auto messages = ReadTs(ts);
    QVERIFY2(messages, qPrintable(ts + QStringLiteral(" cannot be read")));
    QStringList missing;
    for (const Message& m : *messages) {
        const bool empty = std::any_of(m.translations.begin(), m.translations.end(),
                                       [](const QString& t) { return t.isEmpty(); });
        // A type of any kind counts as not translated, even with a text present, and so does a
        // single empty plural form. The failures are collected so that one run shows them all.
        if (!m.type.isEmpty() || empty)
            missing << Where(m) + (m.type.isEmpty() ? QString() : QStringLiteral(" (") + m.type + ')');
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not translated:\n") + missing.join('\n')));
}

// Placeholders, a menu's key letter and the blanks around a text (runs of a chat line are joined)
// must survive the translation.
void TestTranslations::translationsKeepWhatIsFilledIn() {
    QFETCH(QString, ts);
    const auto messages = ReadTs(ts);
    QVERIFY2(messages, qPrintable(ts + QStringLiteral(" cannot be read")));
    QStringList broken;
    for (const Message& m : *messages) {
        for (const QString& t : m.translations) {
            // Empty translations are left to everyTextTranslated, or each would be reported here
            // several times over.
            if (t.isEmpty())
                continue;
            // Each plural form is held against the source by itself, so none may drop a
            // placeholder that the others keep.
            if (Placeholders(t) != Placeholders(m.source))
                broken << Where(m) + QStringLiteral(": placeholders in \"") + t + '"';
            if (HasMnemonic(t) != HasMnemonic(m.source))
                broken << Where(m) + QStringLiteral(": key letter in \"") + t + '"';
            if (!SameEdges(t, m.source))
                broken << Where(m) + QStringLiteral(": blanks around \"") + t + '"';
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
}

// lupdate over the sources changes nothing: no text without an entry, no entry without its text.
void TestTranslations::lupdateFindsNothingNew() {
    QFETCH(QString, ts);
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(ts.section(QLatin1Char('/'), -1));
    // lupdate rewrites the file given after -ts, so it works on a copy and the source tree stays
    // as it is.
    QVERIFY(QFile::copy(ts, copy));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(Runs().value(QLatin1String("lupdate")).toString(),
                  arguments + QStringList{QStringLiteral("-ts"), copy});
    QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
    QCOMPARE(lupdate.exitCode(), 0);
    const auto before = ReadTs(ts);
    const auto after = ReadTs(copy);
    QVERIFY(before && after);
    QStringList changed;
    // Messages are equal only if context, source, translations and type all agree. An entry whose
    // type goes from empty to "vanished" therefore shows up in both lists.
    for (const Message& m : *after)
        if (!before->contains(m))
            changed << QStringLiteral("new in the sources: ") + Where(m);
    for (const Message& m : *before)
        if (!after->contains(m))
            changed << QStringLiteral("gone from the sources: ") + Where(m);
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n') + QStringLiteral("\n(build the target "
                                                                               "update_translations)")));
    QFile original(ts);
    QFile updated(copy);
    QVERIFY(original.open(QIODevice::ReadOnly) && updated.open(QIODevice::ReadOnly));
    // Compares the bytes as well, because ReadTs skips parts of the file such as source locations
    // and comments.
    QVERIFY2(original.readAll() == updated.readAll(),
             qPrintable(ts + QStringLiteral(" is not as lupdate writes it: build update_translations")));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
