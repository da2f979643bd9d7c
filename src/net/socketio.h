// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing packets to and reading slices from a connection, the same for server and client.
#pragma once

#include "net/wire.h"

#include <array>
#include <cstdint>
#include <span>

class QTcpSocket;

namespace tavo::net {

// One read takes at most this much, so a flooding peer cannot hold up the window.
using ReadBuffer = std::array<std::uint8_t, 4096>;

// Output queued for a peer that reads nothing; past it the peer is left.
inline constexpr std::int64_t kMaxQueuedBytes = 256 * 1024;

// The bytes one read got into `buffer`; empty when there were none or the read failed.
std::span<const std::uint8_t> ReadSlice(QTcpSocket* socket, ReadBuffer& buffer);

// Writes the packet, header and block as one buffer, straight to the connection when nothing waits
// before it (so a relay does not wait for the window to repaint), else behind what waits. A broken
// connection reports its close later, from the event loop, which cleans up.
void WritePacket(QTcpSocket* socket, const WirePacket& packet);

} // namespace tavo::net
