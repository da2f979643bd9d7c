// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP reachability probe.
#include "webservice/reachability.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace tavo::webservice {

CTcpReachabilityProbe::CTcpReachabilityProbe(quint16 port, int timeoutMs, QObject* parent)
    : QObject(parent), m_port(port), m_timeoutMs(timeoutMs) {}

void CTcpReachabilityProbe::Probe(const QHostAddress& address, std::function<void(bool)> done) {
    auto* socket = new QTcpSocket(this);
    // A child of the socket, so it goes away with it and cannot fire afterwards.
    auto* timer = new QTimer(socket);
    // Connected, failed and timed out may follow one another; only the first counts.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    // Three connections each hold a copy of this lambda, so the callback sits in shared memory
    // where emptying it is seen by all. It is emptied before abort(), so a signal raised by the
    // abort returns at the first test. deleteLater() is needed because this runs inside a signal
    // of the socket or its timer.
    auto settle = [socket, finish](bool reachable) {
        if (!*finish)
            return;
        auto callback = std::move(*finish);
        *finish = nullptr;
        socket->abort();
        socket->deleteLater();
        callback(reachable);
    };
    connect(socket, &QTcpSocket::connected, socket, [settle] { settle(true); });
    connect(socket, &QTcpSocket::errorOccurred, socket, [settle] { settle(false); });
    connect(timer, &QTimer::timeout, socket, [settle] { settle(false); });
    timer->setSingleShot(true);
    // Started before connecting, so the limit covers the whole attempt.
    timer->start(m_timeoutMs);
    socket->connectToHost(address, m_port);
}

} // namespace tavo::webservice
