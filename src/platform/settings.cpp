// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings from tavo.conf and the environment.
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace tavo {

// Holds the settings as a map from key to text, filled from an INI file and then from the
// environment, and writes single keys back. Load must come before Store, since it sets the path
// that Store rewrites. Store changes the file first and the map only after that succeeded, so the
// two agree on failure. IniValue and LineKey serve Store alone: one makes a value the INI reader
// gives back unchanged, the other finds the line to replace.
const QStringList& KnownSettingKeys() {
    using namespace setting;
    static const QStringList keys = {
        QLatin1String(kHomePage),          QLatin1String(kHelpPage),         QLatin1String(kRegistrationPage),
        QLatin1String(kSoundDownloadPage), QLatin1String(kContactEmail),     QLatin1String(kCreditLine),
        QLatin1String(kServiceBase),       QLatin1String(kGuestbookPage),    QLatin1String(kDownloadPage),
        QLatin1String(kSupportEmail),      QLatin1String(kCaCertificate),    QLatin1String(kRequestTimeoutMs),
        QLatin1String(kHostName),          QLatin1String(kConnectTimeoutMs), QLatin1String(kLanguage),
    };
    return keys;
}

QString CSettings::DefaultFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("tavo.conf");
}

CSettings CSettings::Load(const QString& file) {
    CSettings settings;
    settings.m_file = file.isEmpty() ? DefaultFile() : file;
    QSettings ini(settings.m_file, QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        settings.m_values[key] = ini.value(key).toString();
    // The environment is read after the file, so its values overwrite those with the same key.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        // The prefix is five characters long and a name must follow it: TAVO_HOME_PAGE sets
        // home_page.
        if (name.startsWith("TAVO_") && name.size() > 5)
            settings.m_values[name.mid(5).toLower()] = environment.value(name);
    }
    return settings;
}

// A missing key and a value of blanks both give an empty string, so callers cannot tell them
// apart.
QString CSettings::Value(const char* key) const {
    const auto found = m_values.find(QString::fromLatin1(key));
    return found == m_values.end() ? QString() : found->second.trimmed();
}

namespace {

// A value as the INI reader takes it back: quoted where a comma would make it a list, a semicolon a
// comment, or blanks at its ends would be lost.
QString IniValue(const QString& value) {
    static const QString special = QStringLiteral(",;#\"\\=");
    const bool plain = std::none_of(value.begin(), value.end(),
                                    [](QChar c) { return special.contains(c) || c.unicode() < 0x20; }) &&
                       value == value.trimmed();
    if (plain)
        return value;
    QString quoted = value;
    // Backslashes are doubled first; done later, this would also double those added for quotes and
    // line ends. The value a"b becomes "a\"b" with its outer quotes.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The key of a line "key = value", or nothing for a comment, a section or anything else.
QString LineKey(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')) ||
        trimmed.startsWith(QLatin1Char('[')))
        return {};
    // An equals sign at the very start leaves no key, so such a line counts as anything else and
    // is kept.
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    return equals > 0 ? trimmed.left(equals).trimmed() : QString();
}

} // namespace

// Edited line by line: the person's comments, order and other keys stay as they are. Keys outside a
// section and those of [General] are the same keys to the reader.
bool CSettings::Store(const char* key, const QString& value) {
    const QString name = QString::fromLatin1(key);
    if (m_file.isEmpty())
        return false;
    QStringList lines;
    QFile in(m_file);
    // A file that does not exist yet leaves the list empty and is created below with just the new
    // entry.
    if (in.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    in.close();
    // The file's last newline makes split() give an empty final element. It is dropped because a
    // newline is added again on writing; otherwise each call would lengthen the file by a blank
    // line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString entry = name + QLatin1Char('=') + IniValue(value);
    QStringList out;
    bool general = true; // before any section, or in [General]
    // An empty value counts as written from the start, so no entry is put out while the old line
    // is still dropped, which removes the key.
    bool written = value.isEmpty();
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // The entry has to go in before the header, as after it the key could belong to
            // another section. With "[General]" followed by "language=de", storing "en" puts
            // "language=en" above the header, and the old line below it is then dropped.
            if (general && !written) {
                out << entry;
                written = true;
            }
            general = trimmed.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
        }
        // The first match is replaced in place, and further lines with the same key are left out.
        if (general && LineKey(line) == name) {
            if (!written)
                out << entry;
            written = true;
            continue;
        }
        out << line;
    }
    // The first header already forces the entry out, so only a file without sections can still
    // lack it here.
    if (!written)
        out << entry;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one in commit(), so a failed
    // write leaves the old settings intact.
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) ||
        file.write((out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 || !file.commit())
        return false;
    m_values[name] = value;
    return true;
}

// Looks at whether the variable exists, not at its value, so one set to an empty string counts
// too.
bool CSettings::FromEnvironment(const char* key) const {
    return QProcessEnvironment::systemEnvironment().contains(QStringLiteral("TAVO_") +
                                                             QString::fromLatin1(key).toUpper());
}

QString ServiceNotSetText(const QString& feature) {
    return QCoreApplication::translate(
               "tavo::CSettings",
               "%1 braucht die Adresse des Web-Dienstes, und die ist nicht eingestellt.\n\n"
               "Sie wird unter „Einstellungen > Online-Dienst...“ eingestellt.")
        .arg(feature);
}

} // namespace tavo
