// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The control socket and its client.
#include "server/controlsocket.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace tavo::server {

namespace {

// Carries one command per connection over a local socket and returns what the command logged. On
// the server side Listen claims the path, and each new connection goes to Serve, which waits for a
// line, runs the command and closes the connection. SendControlCommand is the other end: it writes
// the line and reads until that close, which marks the end of the answer. The server works from
// its event loop, while the client blocks.
constexpr qint64 kMaxCommand = 4096;
constexpr int kClientWaitMs = 30000;
constexpr int kPeerWaitMs = 10000;

} // namespace

QString DefaultControlPath(quint16 gamePort) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable may list several folders separated by colons; the first is used.
    QString folder = environment.value(QStringLiteral("RUNTIME_DIRECTORY")).section(QLatin1Char(':'), 0, 0);
    if (folder.isEmpty() && QFileInfo(QStringLiteral("/run/tavo-server")).isDir())
        folder = QStringLiteral("/run/tavo-server");
    if (folder.isEmpty() && environment.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        folder = environment.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/tavo-server");
    // The last resort is the shared temporary folder, where the user id keeps the folders of
    // different users apart.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/tavo-server-") + QString::number(getuid());
    return folder + QStringLiteral("/control-%1.sock").arg(gamePort);
}

CControlSocket::CControlSocket(Command command, CServerLog& log, QObject* parent)
    : QObject(parent), m_command(std::move(command)), m_log(log) {
    // Has to be set before listen(), which creates the socket file with these permissions.
    m_server.setSocketOptions(QLocalServer::UserAccessOption | QLocalServer::GroupAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server.nextPendingConnection())
            Serve(peer);
    });
}

CControlSocket::~CControlSocket() {
    m_server.close(); // removes the socket file
}

bool CControlSocket::Listen(const QString& path, QString* error) {
    const QFileInfo place(path);
    QDir folder = place.absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        *error = QStringLiteral("cannot make the folder of the control socket %1").arg(folder.path());
        return false;
    }
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup);
    // A socket file outlives a server that crashed, and listen() would fail on the existing name.
    // Connecting tells the cases apart: a live server accepts within the second, a leftover does
    // not and is removed.
    if (place.exists()) {
        // A socket left by a server that crashed is taken over; one that answers is not.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            *error = QStringLiteral("the control socket %1 belongs to a running tavo-server").arg(path);
            return false;
        }
        QLocalServer::removeServer(path);
    }
    if (!m_server.listen(path)) {
        *error = QStringLiteral("cannot open the control socket %1: %2").arg(path, m_server.errorString());
        return false;
    }
    return true;
}

void CControlSocket::Serve(QLocalSocket* peer) {
    peer->setParent(this);
    peer->setReadBufferSize(kMaxCommand);
    // Bounds the whole exchange to 10 seconds, so a peer that connects and sends nothing does not
    // stay open. abort() leads to disconnected, which deletes the peer and, as its child, this
    // timer.
    auto* limit = new QTimer(peer);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, peer, &QLocalSocket::abort);
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
        // A command may arrive in pieces. Until its newline is there, the bytes stay in the buffer
        // and the next readyRead looks again; a full buffer of 4096 bytes is taken without one, as
        // no more could come in.
        if (!peer->canReadLine() && peer->bytesAvailable() < kMaxCommand)
            return;
        const QString line = QString::fromUtf8(peer->readLine(kMaxCommand)).trimmed();
        // The answer is what the command logs while it runs.
        QByteArray answer;
        // The tap refers to the local answer, so it must be taken off before this function
        // returns. Lines logged after the command has returned are not part of the answer.
        m_log.SetTap([&answer](const QString& text) { answer += text.toUtf8() + '\n'; });
        m_command(line);
        m_log.SetTap(nullptr);
        peer->write(answer);
        // Closes only after the pending answer has been written, unlike abort().
        peer->disconnectFromServer();
    });
    limit->start(kPeerWaitMs);
}

int SendControlCommand(const QString& path, const QString& command) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kClientWaitMs)) {
        BadStartLine(QStringLiteral("no tavo-server answers at %1: %2").arg(path, socket.errorString()));
        return kControlFailed;
    }
    socket.write(command.toUtf8() + '\n');
    socket.flush();
    QByteArray answer;
    // Ends when the server closes the connection or nothing arrives for 30 seconds.
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(kClientWaitMs))
        answer += socket.readAll();
    // Picks up data that came in together with the close, which the loop leaves unread.
    answer += socket.readAll();
    std::fwrite(answer.constData(), 1, static_cast<std::size_t>(answer.size()), stdout);
    std::fflush(stdout);
    // Reports that the server was reached, not that the command succeeded; that can be told only
    // from the printed lines.
    return 0;
}

} // namespace tavo::server
