// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tavo-server.
#pragma once

#include "game/levels.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavo::server {

struct ServerConfig {
    quint16 gamePort = 51286;
    quint16 infoPort = 50774;
    QHostAddress bind = QHostAddress::AnyIPv4;
    bool bindGiven = false;
    QString publicName;  // empty: a private server
    QString configFile;  // empty: tavo.conf in the user's configuration directory
    int startWhen = 0;   // 0: only /start starts a game
    int startColour = 0; // red
    int speedMs = 1000;
    Strength strength = Strength::kStandard; // of every colour the computer plays
    QString controlSocket;                   // empty: DefaultControlPath of the game port
    QString controlCommand;                  // set: send it to a running server and print the answer
    bool checkConfig = false;                // test the settings file and exit
    bool announce = true;                    // on the local network, by DNS-SD
};

// What the command line asks for: a server to run, or a text to print and a status to exit with.
struct ParsedArguments {
    std::optional<ServerConfig> config;
    QString text;     // help or version on standard output, else the error on standard error
    int exitCode = 0; // when there is no config
};

// `arguments` begins with the program name, as QCoreApplication::arguments() has it.
ParsedArguments ParseArguments(const QStringList& arguments);

// A start that cannot go on exits with this status after one line on standard error.
inline constexpr int kBadStart = 2;

} // namespace tavo::server
