// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings from tavo.conf and the environment.
#include "platform/settings.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

namespace tavo {

const QStringList& KnownSettingKeys() {
    using namespace setting;
    static const QStringList keys = {
        QLatin1String(kHomePage),          QLatin1String(kHelpPage),         QLatin1String(kRegistrationPage),
        QLatin1String(kSoundDownloadPage), QLatin1String(kContactEmail),     QLatin1String(kCreditLine),
        QLatin1String(kServiceBase),       QLatin1String(kGuestbookPage),    QLatin1String(kDownloadPage),
        QLatin1String(kSupportEmail),      QLatin1String(kCaCertificate),    QLatin1String(kRequestTimeoutMs),
        QLatin1String(kHostName),          QLatin1String(kConnectTimeoutMs),
    };
    return keys;
}

QString CSettings::DefaultFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("tavo.conf");
}

CSettings CSettings::Load(const QString& file) {
    CSettings settings;
    QSettings ini(file.isEmpty() ? DefaultFile() : file, QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        settings.m_values[key] = ini.value(key).toString();
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith("TAVO_") && name.size() > 5)
            settings.m_values[name.mid(5).toLower()] = environment.value(name);
    }
    return settings;
}

QString CSettings::Value(const char* key) const {
    const auto found = m_values.find(QString::fromLatin1(key));
    return found == m_values.end() ? QString() : found->second.trimmed();
}

QString ServiceNotSetText(const QString& feature) {
    return QStringLiteral("%1 braucht die Adresse des Web-Dienstes, und die ist nicht eingestellt.\n\n"
                          "Sie gehört als %2 in ~/.config/tavo.conf (oder in die Umgebungsvariable TAVO_%3).")
        .arg(feature, QLatin1String(setting::kServiceBase),
             QString::fromLatin1(setting::kServiceBase).toUpper());
}

} // namespace tavo
