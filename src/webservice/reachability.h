// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a game server can be reached from outside: a TCP connect to its info port.
#pragma once

#include <QHostAddress>
#include <QObject>

#include <functional>

namespace tavo::webservice {

class IReachabilityProbe {
public:
    virtual ~IReachabilityProbe() = default;
    // Calls `done` once, on the main loop, with whether `address` accepted a connection in time.
    // The service only ever passes the address of the peer that asked to be listed.
    virtual void Probe(const QHostAddress& address, std::function<void(bool reachable)> done) = 0;
    // How long a probe from now on may take.
    virtual void SetTimeout(int /*timeoutMs*/) {}
};

// Connects to `port` of the address and hangs up at once; nothing is sent.
class CTcpReachabilityProbe : public QObject, public IReachabilityProbe {
    Q_OBJECT
public:
    CTcpReachabilityProbe(quint16 port, int timeoutMs, QObject* parent = nullptr);
    void Probe(const QHostAddress& address, std::function<void(bool reachable)> done) override;
    void SetTimeout(int timeoutMs) override { m_timeoutMs = timeoutMs; }

private:
    quint16 m_port;
    int m_timeoutMs;
};

} // namespace tavo::webservice
