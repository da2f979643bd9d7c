// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing packets to and reading slices from a connection.
#include "net/socketio.h"

#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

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

namespace {

void SetOption(int fd, int level, int name, int value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}

void SetLinger(QTcpSocket* socket, bool reset) {
    const qintptr fd = socket ? socket->socketDescriptor() : -1;
    if (fd < 0)
        return;
    const linger how{reset ? 1 : 0, 0};
    ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &how, sizeof how);
}

} // namespace

void WatchPeer(QTcpSocket* socket) {
    const qintptr descriptor = socket ? socket->socketDescriptor() : -1;
    if (descriptor < 0)
        return;
    const int fd = static_cast<int>(descriptor);
    SetOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleS);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalS);
    SetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes);
    SetOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, kUnackedLimitMs);
    // The kernel closes a killed program's sockets as close() does; with a linger time of 0 that
    // sends a reset.
    SetLinger(socket, true);
}

void CloseInOrder(QTcpSocket* socket) {
    SetLinger(socket, false);
}

void CPeerEnd::Watch(QTcpSocket* socket) {
    Release();
    const qintptr fd = socket ? socket->socketDescriptor() : -1;
    if (fd >= 0)
        m_fd = ::dup(static_cast<int>(fd));
}

bool CPeerEnd::ClosedInOrder() const {
    if (m_fd < 0)
        return false;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    // Its FIN arrived and this side has not closed: CLOSE_WAIT. A reset or a time-out: CLOSE.
    return info.tcpi_state == TCP_CLOSE_WAIT;
}

void CPeerEnd::Release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::span<const std::uint8_t> ReadSlice(QTcpSocket* socket, ReadBuffer& buffer) {
    const qint64 got =
        socket->read(reinterpret_cast<char*>(buffer.data()), static_cast<qint64>(buffer.size()));
    return got > 0 ? std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got))
                   : std::span<const std::uint8_t>();
}

} // namespace tavo::net
