// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings file and the command-line overrides.
#include "webservice/config.h"

#include "online/servicecontract.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>

namespace tavo::webservice {

namespace {

// Builds a Config in layers: its initial values, then the file, then the command-line options,
// each overriding the one before. Two tables tie key names to Config members, and both ReadFile
// and the option loop in LoadConfig hand their values to Apply, so file and command line obey the
// same keys and ranges. Check runs last, on the merged result, and completes it. The first error
// ends loading with a message and no Config. NeedRestart then compares two finished
// configurations.
struct IntKey {
    const char* key;
    int Config::*field;
    int min;
    int max;
};

// Both limits are inclusive. Apply, AddConfigOptions and LoadConfig all walk this table, so a new
// row is at once a file key and an option. The upper limit of token_hours, 8760, keeps its value
// in seconds (31536000) within an int.
constexpr IntKey kIntKeys[] = {
    {"https_port", &Config::httpsPort, 0, 65535},
    {"http_port", &Config::httpPort, -1, 65535},
    {"probe_port", &Config::probePort, 1, 65535},
    {"probe_timeout_ms", &Config::probeTimeoutMs, 100, 10000},
    {"listing_hours", &Config::listingHours, 1, 24 * 365},
    {"listing_check_minutes", &Config::listingCheckMinutes, 0, 24 * 60},
    {"token_hours", &Config::tokenHours, 1, 24 * 365},
    {"pbkdf2_iterations", &Config::pbkdf2Iterations, kMinPbkdf2Iterations, 10000000},
    {"handshake_timeout_ms", &Config::handshakeTimeoutMs, 100, 600000},
    {"request_timeout_ms", &Config::requestTimeoutMs, 100, 600000},
    {"max_connections_per_address", &Config::maxConnectionsPerAddress, 1, 100000},
    {"max_connections", &Config::maxConnections, 1, 100000},
    {"listen_backlog", &Config::listenBacklog, 1, 65535},
    {"stop_timeout_ms", &Config::stopTimeoutMs, 0, 600000},
    {"max_failed_logins_per_name_and_address", &Config::maxFailedLoginsPerNameAndAddress, 1, 100000},
    {"max_failed_logins_per_name", &Config::maxFailedLoginsPerName, 1, 100000},
    {"max_failed_logins_per_address", &Config::maxFailedLoginsPerAddress, 1, 100000},
    {"max_registrations_per_address", &Config::maxRegistrationsPerAddress, 1, 100000},
    {"max_entries_per_address", &Config::maxEntriesPerAddress, 1, 100000},
    {"max_entries_per_book", &Config::maxEntriesPerBook, 1, 100000},
    {"max_captures_per_name_and_server", &Config::maxCapturesPerNameAndServer, 1, 100000},
    {"max_points_per_name_and_server", &Config::maxPointsPerNameAndServer, 40, 1000000},
};

// Text is stored as given, without a check of its own; Check later tests the address settings.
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
    {"metrics_addresses", &Config::metricsAddresses},
};

// The one yes-or-no setting stands outside the tables, so Apply, AddConfigOptions and LoadConfig
// each handle it separately.
constexpr const char* kRegistrationKey = "registration";

// Relative paths in the file are taken from the file's folder, so a config can travel with its data.
QString Resolve(const QString& path, const QString& configFile) {
    // An empty path must stay empty, meaning not set; joined to the folder it would name the
    // folder itself.
    if (path.isEmpty() || configFile.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QFileInfo(configFile).absoluteDir().filePath(path);
}

bool ReadInt(const QString& text, const IntKey& key, Config& config, QString* error) {
    bool ok = false;
    // Text that is no number and a number too large for int both clear ok, so they get the same
    // message as a value out of range.
    const int value = text.toInt(&ok);
    if (!ok || value < key.min || value > key.max) {
        *error = QStringLiteral("%1 must be a number from %2 to %3").arg(key.key).arg(key.min).arg(key.max);
        return false;
    }
    // Written only after the range test, so a refused value leaves the member as it was.
    config.*key.field = value;
    return true;
}

// Ignores case; an unknown word gives false and leaves `value` untouched.
bool ReadBool(const QString& text, bool* value) {
    const QString word = text.toLower();
    if (word == QLatin1String("true") || word == QLatin1String("yes") || word == QLatin1String("on") ||
        word == QLatin1String("1"))
        *value = true;
    else if (word == QLatin1String("false") || word == QLatin1String("no") || word == QLatin1String("off") ||
             word == QLatin1String("0"))
        *value = false;
    else
        return false;
    return true;
}

// Turns "https_port" into "https-port". Registering and querying the options both go through here,
// which keeps the two spellings in step.
QString OptionName(const char* key) {
    return QString::fromLatin1(key).replace(QLatin1Char('_'), QLatin1Char('-'));
}

// One setting: its value into `config`; false with `error` naming the key.
bool Apply(const QString& key, const QString& value, Config& config, QString* error) {
    // Keys must match exactly, case included. The messages name only the key; the callers put the
    // file and line or the option in front.
    for (const IntKey& known : kIntKeys)
        if (key == QLatin1String(known.key))
            return ReadInt(value, known, config, error);
    for (const TextKey& known : kTextKeys)
        if (key == QLatin1String(known.key)) {
            config.*known.field = value;
            return true;
        }
    if (key == QLatin1String(kRegistrationKey)) {
        if (ReadBool(value, &config.registrationOpen))
            return true;
        *error = QStringLiteral("registration must be true or false");
        return false;
    }
    *error = QStringLiteral("unknown key %1").arg(key);
    return false;
}

// A value as written: up to a ";" comment, or within double quotes.
bool ValueOf(const QString& raw, QString* value) {
    const QString text = raw.trimmed();
    // Quotes let a value contain ";": "a;b" in quotes, followed by ; and a note, gives a;b. There
    // is no escape, so the next quote always closes the value.
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
        if (close < 0)
            return false;
        // After the closing quote only blanks or a ";" comment may follow; anything else is
        // refused rather than dropped.
        const QString rest = text.mid(close + 1).trimmed();
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(';')))
            return false;
        *value = text.mid(1, close - 1);
        return true;
    }
    // Only ";" starts a comment here: a#b is kept whole, while a;b without quotes becomes a.
    const qsizetype comment = text.indexOf(QLatin1Char(';'));
    *value = (comment < 0 ? text : text.left(comment)).trimmed();
    return true;
}

// Reads KEY=VALUE lines; blank lines and lines beginning with ";" or "#" are comments.
bool ReadFile(const QString& file, Config& config, QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read the config file %1").arg(file);
        return false;
    }
    // Each key with the line that set it, for the message about a repeated key.
    QHash<QString, int> seen;
    int number = 0;
    while (!in.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        // Gives false, so that a caller can return it directly. It prefixes the file and the
        // current line, as in "name:7: why".
        const auto fail = [&](const QString& why) {
            *error = QStringLiteral("%1:%2: %3").arg(file).arg(number).arg(why);
            return false;
        };
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // Tested before the search for "=", or a header such as [a=b] would be taken for a key
        // named "[a".
        if (line.startsWith(QLatin1Char('[')))
            return fail(
                QStringLiteral("%1: the file has no sections; write its keys without a header").arg(line));
        // The first "=" divides the line, so a value may contain more of them: a=b=c sets a to
        // b=c. Without any, the index is -1 and the test below refuses the line, as it does for
        // one beginning with "=".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        if (equals <= 0 || key.isEmpty())
            return fail(QStringLiteral("not KEY=VALUE: %1").arg(line));
        QString value;
        if (!ValueOf(line.mid(equals + 1), &value))
            return fail(QStringLiteral("%1: an unclosed or trailing quote").arg(key));
        // Applies within the file only; an option may still override a key set here.
        if (const auto first = seen.constFind(key); first != seen.cend())
            return fail(QStringLiteral("%1 is set twice (first on line %2)").arg(key).arg(*first));
        seen.insert(key, number);
        QString why;
        // On failure the earlier lines are already in `config`; LoadConfig then gives no Config at
        // all, so the half-read one isn't used.
        if (!Apply(key, value, config, &why))
            return fail(why);
    }
    return true;
}

bool ReadAddresses(const QString& key, const QString& text, QList<QHostAddress>* list, QString* error) {
    list->clear();
    // Empty parts are skipped, so an empty setting gives an empty list. A part of blanks alone
    // isn't skipped and fails as an address.
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QHostAddress address;
        if (!address.setAddress(item.trimmed())) {
            *error = QStringLiteral("%1: %2 is not an IP address").arg(key, item.trimmed());
            return false;
        }
        // An IPv4 address written in its mapped IPv6 form is stored as plain IPv4, so both
        // spellings give equal entries.
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        list->append(isV4 ? QHostAddress(v4) : address);
    }
    return true;
}

bool Check(Config& config, QString* error) {
    // A host name or an empty text gives a null address and is refused.
    if (QHostAddress(config.listenAddress).isNull()) {
        *error = QStringLiteral("listen_address must be an IP address");
        return false;
    }
    if (!ReadAddresses(QStringLiteral("trusted_proxies"), config.trustedProxies, &config.trustedProxyList,
                       error) ||
        !ReadAddresses(QStringLiteral("metrics_addresses"), config.metricsAddresses,
                       &config.metricsAddressList, error))
        return false;
    // Afterwards the path begins and ends with a slash: "api" becomes "/api/". An empty path
    // becomes "/" here and, already ending in a slash, gets no second one below.
    if (!config.basePath.startsWith(QLatin1Char('/')))
        config.basePath.prepend(QLatin1Char('/'));
    if (!config.basePath.endsWith(QLatin1Char('/')))
        config.basePath.append(QLatin1Char('/'));
    // An empty setting means the token of the service contract, even when the file or an option
    // emptied it.
    if (config.versionToken.isEmpty())
        config.versionToken = QString::fromLatin1(service::kVersionToken.data(),
                                                  static_cast<qsizetype>(service::kVersionToken.size()));
    return true;
}

} // namespace

// Has to run on the parser before it processes the arguments, since LoadConfig asks it for these
// options.
void AddConfigOptions(QCommandLineParser& parser) {
    for (const IntKey& key : kIntKeys)
        parser.addOption(
            {OptionName(key.key), QStringLiteral("Overrides %1.").arg(key.key), QStringLiteral("N")});
    for (const TextKey& key : kTextKeys)
        parser.addOption(
            {OptionName(key.key), QStringLiteral("Overrides %1.").arg(key.key), QStringLiteral("VALUE")});
    parser.addOption({OptionName(kRegistrationKey), QStringLiteral("Overrides registration (true or false)."),
                      QStringLiteral("BOOL")});
}

std::optional<Config> LoadConfig(const QString& file, const QCommandLineParser* parser, QString* error) {
    Config config;
    if (!file.isEmpty()) {
        if (!QFileInfo::exists(file)) {
            *error = QStringLiteral("config file %1 not found").arg(file);
            return std::nullopt;
        }
        if (!ReadFile(file, config, error))
            return std::nullopt;
        // Done before the options are applied, so only paths from the file are tied to its folder;
        // a relative path in an option stays as typed.
        for (QString Config::*path :
             {&Config::certificateFile, &Config::keyFile, &Config::databasePasswordFile, &Config::logFile})
            config.*path = Resolve(config.*path, file);
        // A value with "://" is an address rather than a path, and a folder in front would spoil
        // it.
        if (!config.databaseFile.contains(QLatin1String("://")))
            config.databaseFile = Resolve(config.databaseFile, file);
    }
    if (parser) {
        QStringList keys;
        for (const IntKey& key : kIntKeys)
            keys << QLatin1String(key.key);
        for (const TextKey& key : kTextKeys)
            keys << QLatin1String(key.key);
        keys << QLatin1String(kRegistrationKey);
        // Options are applied in the order of the tables, not of the command line. For one given
        // twice, value() returns the last.
        for (const QString& key : keys) {
            const QString option = OptionName(key.toLatin1().constData());
            QString why;
            if (parser->isSet(option) && !Apply(key, parser->value(option), config, &why)) {
                *error = QStringLiteral("--%1: %2").arg(option, why);
                return std::nullopt;
            }
        }
    }
    // Comes after the overrides, so a listen address or base path from an option is checked and
    // completed like one from the file.
    if (!Check(config, error))
        return std::nullopt;
    return config;
}

// Lists the keys whose values differ, by their names in the file. Both sides should come from
// LoadConfig: "api" and "/api/" are then the same base path and aren't reported. The settings are
// picked by hand, so a new row in the tables isn't compared until it is added here.
QStringList NeedRestart(const Config& running, const Config& loaded) {
    QStringList changed;
    const auto note = [&](bool differs, const char* key) {
        if (differs)
            changed << QLatin1String(key);
    };
    note(running.listenAddress != loaded.listenAddress, "listen_address");
    note(running.httpsPort != loaded.httpsPort, "https_port");
    note(running.httpPort != loaded.httpPort, "http_port");
    note(running.databaseFile != loaded.databaseFile, "database");
    note(running.databasePasswordFile != loaded.databasePasswordFile, "database_password_file");
    note(running.basePath != loaded.basePath, "base_path");
    note(running.listenBacklog != loaded.listenBacklog, "listen_backlog");
    note(running.probePort != loaded.probePort, "probe_port");
    note(running.logFile != loaded.logFile, "log");
    return changed;
}

} // namespace tavo::webservice
