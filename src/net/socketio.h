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

// A peer that is gone without a word (its machine off, its network down) is noticed this long after
// it last answered: keep-alive probes after kKeepAliveIdleS seconds of quiet, one every
// kKeepAliveIntervalS, kKeepAliveProbes unanswered; data unacknowledged for kUnackedLimitMs.
inline constexpr int kKeepAliveIdleS = 4;
inline constexpr int kKeepAliveIntervalS = 2;
inline constexpr int kKeepAliveProbes = 4;
inline constexpr int kUnackedLimitMs = 12000;

// For a connected socket: the short keep-alive timers, the limit on unacknowledged data, and a reset
// instead of an orderly close should this program end without closing it (killed or crashed), so
// that the peer can tell a lost connection from a closed one.
void WatchPeer(QTcpSocket* socket);
// Before the program closes the connection itself: it ends in order, with what was written.
void CloseInOrder(QTcpSocket* socket);

// How the peer ended a connection, read once Qt has let go of its descriptor: a second one to the
// same connection is kept while it lasts. Linux keeps the state of a connection whose peer closed
// in order (its FIN arrived) apart from one that was reset or timed out.
class CPeerEnd {
public:
    CPeerEnd() = default;
    CPeerEnd(const CPeerEnd&) = delete;
    CPeerEnd& operator=(const CPeerEnd&) = delete;
    ~CPeerEnd() { Release(); }

    // A connected socket's connection; the one watched before is let go.
    void Watch(QTcpSocket* socket);
    // Whether the peer closed in order; false for a reset, a time-out, or when nothing is known.
    bool ClosedInOrder() const;
    // Lets the connection go; until then it stays open in the kernel even after Qt closed it.
    void Release();

private:
    int m_fd = -1;
};

} // namespace tavo::net
