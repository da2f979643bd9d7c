// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance rule on a local socket.
#include "shell/singleinstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

namespace tavo {

namespace {

// Lets one copy of the program run per socket name, using a local socket both as the lock and as
// the way to reach the running copy. Claim first tries to connect as a client; if that succeeds it
// sends the probe line and gives up, otherwise it becomes the server itself. OnConnection then
// answers later copies by raising the window and sending the same line back.
QByteArray ProbeMessage() {
    return QByteArray::number(CSingleInstance::kProbe) + '\n';
}

} // namespace

CSingleInstance::CSingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

CSingleInstance::~CSingleInstance() = default;

// Characters that do not suit a file name become underscores: display ":0" gives a name ending in
// "-_0". The Wayland display wins when both variables are set.
QString CSingleInstance::DefaultName() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("%1-%2").arg(QLatin1String(kName), display));
}

bool CSingleInstance::Claim() {
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(kProbeTimeoutMs)) {
        // Another copy holds the name: ask it to come to the front and leave it at that.
        probe.write(ProbeMessage());
        probe.waitForBytesWritten(kProbeTimeoutMs);
        // Waiting for the answer keeps the socket open while the first copy reads. The result is
        // false even without an answer, because the name is taken.
        probe.waitForReadyRead(kProbeTimeoutMs);
        return false;
    }
    // Nobody answers: the name is free, or left behind by a copy that crashed.
    QLocalServer::removeServer(m_name);
    // The leftover name had to go first, or listen could fail on it. The access option below takes
    // effect only when set before listen.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return true; // cannot guard; start normally
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
    return true;
}

void CSingleInstance::OnConnection() {
    // One signal can stand for several waiting connections, so all are fetched.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The message may arrive in pieces; nothing is read until the line is complete.
            if (!socket->canReadLine())
                return;
            const bool probe = socket->readLine() == ProbeMessage();
            if (!probe || !m_window)
                return socket->disconnectFromServer();
            if (m_window->isMinimized())
                m_window->showNormal();
            m_window->raise();
            m_window->activateWindow();
            socket->write(ProbeMessage());
            // Sent at once, since the asking copy waits only 200 ms.
            socket->flush();
            emit Probed();
        });
    }
}

} // namespace tavo
