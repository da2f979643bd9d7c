// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The service's settings: read from an INI file, each overridable on the command line.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

class QCommandLineParser;

namespace tavo::webservice {

struct Config {
    QString listenAddress = QStringLiteral("127.0.0.1");
    int httpsPort = 8443; // 0 picks a free port
    int httpPort = 8080;  // the guestbook page only; -1 switches it off
    QString certificateFile;
    QString keyFile;
    QString databaseFile; // or postgresql://USER@HOST:PORT/NAME
    QString databasePasswordFile;
    QString versionToken;                   // empty: the game's own version token
    QString basePath = QStringLiteral("/"); // prefix of every script and page, begins and ends with "/"
    bool registrationOpen = true;
    int probePort = 50774; // the game server's info port, dialled to test reachability
    int probeTimeoutMs = 2000;
    // A listing that its server neither renewed nor showed alive for this long is dropped: the
    // service asks the info port of every listing quiet for listing_check_minutes (0: never).
    int listingHours = 1;
    int listingCheckMinutes = 10;
    int tokenHours = 168;
    int pbkdf2Iterations = 120000;
    // Slow or idle clients are dropped after these, and no address holds more than its share.
    int handshakeTimeoutMs = 10000;
    int requestTimeoutMs = 10000; // for a request's head, for its body, and between requests
    int maxConnectionsPerAddress = 64;
    int maxConnections = 1024;
    int listenBacklog = 511;   // connections the kernel holds before the service takes them, as nginx
    int stopTimeoutMs = 10000; // on SIGTERM, how long requests in flight may take to finish
    // Addresses of load balancers that pass the client's address in a PROXY protocol header.
    QString trustedProxies; // as written: addresses separated by commas
    QList<QHostAddress> trustedProxyList;
    // Who may read /metrics.
    QString metricsAddresses = QStringLiteral("127.0.0.1,::1");
    QList<QHostAddress> metricsAddressList;
    // Within ten minutes, an hour, or a day for a book. Failed logins count per name at one address, per
    // name from all addresses but those it logged in from lately, and per address for all names.
    int maxFailedLoginsPerNameAndAddress = 10;
    int maxFailedLoginsPerName = 100;
    int maxFailedLoginsPerAddress = 30;
    int maxRegistrationsPerAddress = 5;
    int maxEntriesPerAddress = 10;
    int maxEntriesPerBook = 100;
    // What one name may earn at one listed server: captures in ten minutes, points in an hour.
    int maxCapturesPerNameAndServer = 40;
    int maxPointsPerNameAndServer = 400;
    QString logFile; // empty: standard error
};

// Loads `file` (when not empty) and applies the options of `parser` that were set. Gives nothing and
// sets `error` (with file, line and key) for an unknown key, a section header, a key set twice or a
// value out of range: a misspelt setting never goes unnoticed.
std::optional<Config> LoadConfig(const QString& file, const QCommandLineParser* parser, QString* error);

// The settings that differ between two configurations but take effect only at the next start.
QStringList NeedRestart(const Config& running, const Config& loaded);

// Registers the options that LoadConfig reads back.
void AddConfigOptions(QCommandLineParser& parser);

inline constexpr int kMinPbkdf2Iterations = 100000;

} // namespace tavo::webservice
