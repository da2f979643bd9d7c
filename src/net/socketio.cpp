// Writing packets to and reading slices from a connection.
#include "net/socketio.h"

#include <QTcpSocket>

namespace tavo::net {

void WritePacket(QTcpSocket* socket, const WirePacket& packet) {
    if (!socket || packet.bytes.empty())
        return;
    const auto* data = reinterpret_cast<const char*>(packet.bytes.data());
    if (socket->write(data, static_cast<qint64>(kHeaderSize)) != static_cast<qint64>(kHeaderSize))
        return;
    if (packet.HasBlock())
        socket->write(data + kHeaderSize, static_cast<qint64>(kBlockSize));
}

std::span<const std::uint8_t> ReadSlice(QTcpSocket* socket, ReadBuffer& buffer) {
    const qint64 got = socket->read(reinterpret_cast<char*>(buffer.data()), static_cast<qint64>(buffer.size()));
    return got > 0 ? std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got))
                   : std::span<const std::uint8_t>();
}

} // namespace tavo::net
