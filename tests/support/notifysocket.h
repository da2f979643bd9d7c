// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for systemd's notification socket: what a service tells it, one message a line.
#pragma once

#include <QFile>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavo::test {

// What a program sends to $NOTIFY_SOCKET, as systemd would receive it.
class CNotifySocket {
public:
    explicit CNotifySocket(const QString& path) : m_path(path) {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~CNotifySocket() { ::close(m_fd); }
    // Everything received so far, one message a line.
    QString Received() {
        char buffer[4096];
        for (ssize_t got; (got = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0;)
            m_received += QString::fromUtf8(buffer, static_cast<qsizetype>(got)) + QLatin1Char('\n');
        return m_received;
    }
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    QString m_received;
};

} // namespace tavo::test
