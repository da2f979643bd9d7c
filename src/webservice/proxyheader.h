// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The PROXY protocol header (versions 1 and 2) that a load balancer sends before a connection's own
// bytes, naming the client it passes on.
#pragma once

#include <QByteArray>
#include <QHostAddress>

namespace tavo::webservice {

struct ProxyHeader {
    enum class State { Incomplete, Invalid, Complete };
    State state = State::Incomplete;
    qsizetype length = 0; // bytes of the header, once complete
    // The client's address; null when the proxy speaks for itself (LOCAL, UNKNOWN) or passes
    // something other than TCP.
    QHostAddress source;
};

// Reads the start of a connection; Incomplete while more bytes may still make a header.
ProxyHeader ParseProxyHeader(const QByteArray& start);

// No header is longer than this.
inline constexpr qsizetype kMaxProxyHeader = 16 + 536;

} // namespace tavo::webservice
