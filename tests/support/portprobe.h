// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web service's reachability probe for tests: dials the port named when the probe is made,
// not when the service starts, so that the game server can take any free port first.
#pragma once

#include "webservice/reachability.h"

#include <QHostAddress>
#include <QTimer>

#include <functional>

namespace tavo::test {

class CPortProbe : public webservice::IReachabilityProbe {
public:
    explicit CPortProbe(const quint16& port) : m_port(port) {}
    void Probe(const QHostAddress& address, std::function<void(bool)> done) override {
        if (m_port == 0)
            return QTimer::singleShot(0, [done] { done(false); });
        auto* probe = new webservice::CTcpReachabilityProbe(m_port, 1000);
        probe->Probe(address, [probe, done](bool reachable) {
            probe->deleteLater();
            done(reachable);
        });
    }

private:
    const quint16& m_port;
};

} // namespace tavo::test
