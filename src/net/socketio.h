// Writing packets to and reading slices from a connection, the same for server and client.
#pragma once

#include "net/wire.h"

class QTcpSocket;

namespace tavo::net {

// Writes the header, then the block only when the header went out: each record whole, from the
// socket's buffer; a broken connection reports its close, which cleans up.
void WritePacket(QTcpSocket* socket, const WirePacket& packet);

} // namespace tavo::net
