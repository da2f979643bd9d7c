// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Administration of a tavo-server that runs without a terminal (a service): a Unix socket that only
// its owner and group may use takes the commands of standard input, one a connection, and answers
// with the lines the command logs. `tavo-server --control COMMAND` sends one.
#pragma once

#include "server/serverlog.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace tavo::server {

// The socket's place: in systemd's runtime folder of the unit, else /run/tavo-server, else the
// user's runtime folder; one per game port.
QString DefaultControlPath(quint16 gamePort);

class CControlSocket : public QObject {
    Q_OBJECT
public:
    using Command = std::function<void(const QString& line)>;
    CControlSocket(Command command, CServerLog& log, QObject* parent = nullptr);
    ~CControlSocket() override;

    // False with `error` set when the place is taken by a running server or cannot be made.
    bool Listen(const QString& path, QString* error);

private:
    void Serve(class QLocalSocket* peer);

    Command m_command;
    CServerLog& m_log;
    QLocalServer m_server;
};

// Sends `command` to the server listening at `path` and writes its answer to standard output;
// gives the exit status (0, or 2 when no server listens there).
int SendControlCommand(const QString& path, const QString& command);

} // namespace tavo::server
