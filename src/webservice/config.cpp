// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings file and the command-line overrides.
#include "webservice/config.h"

#include "online/servicecontract.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

namespace tavo::webservice {

namespace {

struct IntKey {
    const char* key;
    int Config::*field;
    int min;
    int max;
};

constexpr IntKey kIntKeys[] = {
    {"https_port", &Config::httpsPort, 0, 65535},
    {"http_port", &Config::httpPort, -1, 65535},
    {"probe_port", &Config::probePort, 1, 65535},
    {"probe_timeout_ms", &Config::probeTimeoutMs, 100, 10000},
    {"listing_hours", &Config::listingHours, 1, 24 * 365},
    {"token_hours", &Config::tokenHours, 1, 24 * 365},
    {"pbkdf2_iterations", &Config::pbkdf2Iterations, kMinPbkdf2Iterations, 10000000},
    {"handshake_timeout_ms", &Config::handshakeTimeoutMs, 100, 600000},
    {"request_timeout_ms", &Config::requestTimeoutMs, 100, 600000},
    {"max_connections_per_address", &Config::maxConnectionsPerAddress, 1, 100000},
    {"max_connections", &Config::maxConnections, 1, 100000},
    {"max_failed_logins_per_name_and_address", &Config::maxFailedLoginsPerNameAndAddress, 1, 100000},
    {"max_failed_logins_per_name", &Config::maxFailedLoginsPerName, 1, 100000},
    {"max_failed_logins_per_address", &Config::maxFailedLoginsPerAddress, 1, 100000},
    {"max_registrations_per_address", &Config::maxRegistrationsPerAddress, 1, 100000},
    {"max_entries_per_address", &Config::maxEntriesPerAddress, 1, 100000},
    {"max_entries_per_book", &Config::maxEntriesPerBook, 1, 100000},
    {"max_captures_per_name_and_server", &Config::maxCapturesPerNameAndServer, 1, 100000},
    {"max_points_per_name_and_server", &Config::maxPointsPerNameAndServer, 40, 1000000},
};

struct TextKey {
    const char* key;
    QString Config::*field;
};

constexpr TextKey kTextKeys[] = {
    {"listen_address", &Config::listenAddress},
    {"certificate", &Config::certificateFile},
    {"key", &Config::keyFile},
    {"database", &Config::databaseFile},
    {"database_password_file", &Config::databasePasswordFile},
    {"version_token", &Config::versionToken},
    {"base_path", &Config::basePath},
    {"log", &Config::logFile},
    {"trusted_proxies", &Config::trustedProxies},
};

// Relative paths in the file are taken from the file's folder, so a config can travel with its data.
QString Resolve(const QString& path, const QString& configFile) {
    if (path.isEmpty() || configFile.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QFileInfo(configFile).absoluteDir().filePath(path);
}

bool ReadInt(const QString& text, const IntKey& key, Config& config, QString* error) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < key.min || value > key.max) {
        *error = QStringLiteral("%1 must be a number from %2 to %3").arg(key.key).arg(key.min).arg(key.max);
        return false;
    }
    config.*key.field = value;
    return true;
}

QString OptionName(const char* key) {
    return QString::fromLatin1(key).replace(QLatin1Char('_'), QLatin1Char('-'));
}

bool Check(Config& config, QString* error) {
    if (QHostAddress(config.listenAddress).isNull()) {
        *error = QStringLiteral("listen_address must be an IP address");
        return false;
    }
    config.trustedProxyList.clear();
    for (const QString& item : config.trustedProxies.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QHostAddress address;
        if (!address.setAddress(item.trimmed())) {
            *error = QStringLiteral("trusted_proxies: %1 is not an IP address").arg(item.trimmed());
            return false;
        }
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        config.trustedProxyList.append(isV4 ? QHostAddress(v4) : address);
    }
    if (!config.basePath.startsWith(QLatin1Char('/')))
        config.basePath.prepend(QLatin1Char('/'));
    if (!config.basePath.endsWith(QLatin1Char('/')))
        config.basePath.append(QLatin1Char('/'));
    if (config.versionToken.isEmpty())
        config.versionToken = QString::fromLatin1(service::kVersionToken.data(),
                                                  static_cast<qsizetype>(service::kVersionToken.size()));
    return true;
}

} // namespace

void AddConfigOptions(QCommandLineParser& parser) {
    for (const IntKey& key : kIntKeys)
        parser.addOption(
            {OptionName(key.key), QStringLiteral("Overrides %1.").arg(key.key), QStringLiteral("N")});
    for (const TextKey& key : kTextKeys)
        parser.addOption(
            {OptionName(key.key), QStringLiteral("Overrides %1.").arg(key.key), QStringLiteral("VALUE")});
}

std::optional<Config> LoadConfig(const QString& file, const QCommandLineParser* parser, QString* error) {
    Config config;
    if (!file.isEmpty()) {
        if (!QFileInfo::exists(file)) {
            *error = QStringLiteral("config file %1 not found").arg(file);
            return std::nullopt;
        }
        QSettings settings(file, QSettings::IniFormat);
        for (const IntKey& key : kIntKeys)
            if (settings.contains(QLatin1String(key.key)) &&
                !ReadInt(settings.value(QLatin1String(key.key)).toString(), key, config, error))
                return std::nullopt;
        for (const TextKey& key : kTextKeys)
            if (settings.contains(QLatin1String(key.key))) {
                // An INI value with commas reads back as a list.
                const QVariant value = settings.value(QLatin1String(key.key));
                config.*key.field = value.typeId() == QMetaType::QStringList
                                        ? value.toStringList().join(QLatin1Char(','))
                                        : value.toString();
            }
        config.registrationOpen = settings.value(QStringLiteral("registration"), true).toBool();
        for (QString Config::*path :
             {&Config::certificateFile, &Config::keyFile, &Config::databasePasswordFile, &Config::logFile})
            config.*path = Resolve(config.*path, file);
        if (!config.databaseFile.contains(QLatin1String("://")))
            config.databaseFile = Resolve(config.databaseFile, file);
    }
    if (parser) {
        for (const IntKey& key : kIntKeys)
            if (parser->isSet(OptionName(key.key)) &&
                !ReadInt(parser->value(OptionName(key.key)), key, config, error))
                return std::nullopt;
        for (const TextKey& key : kTextKeys)
            if (parser->isSet(OptionName(key.key)))
                config.*key.field = parser->value(OptionName(key.key));
    }
    if (!Check(config, error))
        return std::nullopt;
    return config;
}

} // namespace tavo::webservice
