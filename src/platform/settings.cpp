// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings from tavo.conf and the environment.
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

bool CSettings::Store(const char* key, const QString& value) {
    const QString name = QString::fromLatin1(key);
    if (m_file.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSettings ini(m_file, QSettings::IniFormat);
    if (value.isEmpty())
        ini.remove(name);
    else
        ini.setValue(name, value);
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return false;
    m_values[name] = value;
    return true;
}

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
