// Writing packets to a connection.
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

} // namespace tavo::net
