// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing packets to and reading slices from a connection.
#include "net/socketio.h"

#include <QTcpSocket>

#include <sys/socket.h>

namespace tavo::net {

namespace {

// Hands bytes to the kernel at once, as an unbuffered socket would; a failure here is left for
// the socket to find on its own later, so no close signal fires in the middle of a caller's work.
qint64 SendNow(QTcpSocket* socket, const char* data, qint64 size) {
    if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
        return 0;
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return 0;
    const ssize_t sent =
        ::send(static_cast<int>(fd), data, static_cast<std::size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL);
    return sent > 0 ? static_cast<qint64>(sent) : 0;
}

} // namespace

void WritePacket(QTcpSocket* socket, const WirePacket& packet) {
    if (!socket || packet.bytes.empty())
        return;
    const auto* data = reinterpret_cast<const char*>(packet.bytes.data());
    const auto size = static_cast<qint64>(packet.bytes.size());
    const qint64 sent = SendNow(socket, data, size);
    // What the kernel did not take waits in the socket's buffer, behind nothing else.
    if (sent < size)
        socket->write(data + sent, size - sent);
}

std::span<const std::uint8_t> ReadSlice(QTcpSocket* socket, ReadBuffer& buffer) {
    const qint64 got =
        socket->read(reinterpret_cast<char*>(buffer.data()), static_cast<qint64>(buffer.size()));
    return got > 0 ? std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got))
                   : std::span<const std::uint8_t>();
}

} // namespace tavo::net
