// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-relay-bench: how long a client's chat line takes to reach another client through the server,
// beside a plain TCP echo round trip of the same sizes, all on 127.0.0.1 in one event loop.
// Usage: tavo-relay-bench [LINES]   (default 10000)
#include "../tests/net/netpeers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace tavo;
using namespace tavo::test;

struct Figures {
    double median, p99;
};

// Sorts the caller's nanoseconds in place and returns microseconds; ns must not be empty. The
// index is rounded down: with 10000 samples p99 takes index 9899.
Figures Summarise(std::vector<qint64>& ns) {
    std::sort(ns.begin(), ns.end());
    const auto at = [&](double q) {
        return static_cast<double>(ns[static_cast<std::size_t>(q * (ns.size() - 1))]) / 1000.0;
    };
    return {at(0.5), at(0.99)};
}

template <typename Done> bool SpinUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Without a time limit processEvents returns at once when nothing waits, so this loop
        // spins instead of sleeping and adds no wake-up delay to the measured times.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (clock.elapsed() > 5000)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    CCopy host;
    // The lines come faster than a person types; the flood guard would rightly refuse them.
    net::ServerOptions options;
    options.flood.chatIntervalMs = 0;
    if (!host.OpenServer(options))
        return 1;
    CCopy speaker, listener;
    speaker.Join(host);
    if (!SpinUntil([&] { return speaker.client->GetState() == net::CGameClient::State::Connected; }))
        return 1;
    listener.Join(host);
    if (!SpinUntil([&] { return listener.client->GetState() == net::CGameClient::State::Connected; }))
        return 1;

    std::vector<qint64> relay;
    relay.reserve(static_cast<std::size_t>(lines));
    QElapsedTimer clock;
    for (int n = 0; n < lines; ++n) {
        const std::size_t before = listener.chat.size();
        clock.start();
        speaker.client->Send(net::msg::Say{"Zeile " + std::to_string(n)});
        if (!SpinUntil([&] { return listener.chat.size() > before; }))
            return 1;
        relay.push_back(clock.nsecsElapsed());
        host.chat.clear();
        speaker.chat.clear();
        listener.chat.clear();
    }

    // The same sizes as a plain echo: a header with its block there and back.
    QTcpServer echo;
    echo.listen(QHostAddress::LocalHost, 0);
    QTcpSocket* served = nullptr;
    QObject::connect(&echo, &QTcpServer::newConnection, [&] {
        served = echo.nextPendingConnection();
        QObject::connect(served, &QTcpSocket::readyRead, [&] { served->write(served->readAll()); });
    });
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, echo.serverPort());
    if (!SpinUntil([&] { return served != nullptr && peer.state() == QAbstractSocket::ConnectedState; }))
        return 1;
    const QByteArray record(static_cast<int>(net::kHeaderSize + net::kBlockSize), 'x');
    std::vector<qint64> round;
    round.reserve(static_cast<std::size_t>(lines));
    for (int n = 0; n < lines; ++n) {
        QByteArray back;
        clock.start();
        peer.write(record);
        if (!SpinUntil([&] {
                back += peer.readAll();
                return back.size() >= record.size();
            }))
            return 1;
        round.push_back(clock.nsecsElapsed());
    }

    const Figures r = Summarise(relay);
    const Figures e = Summarise(round);
    std::printf("%d lines of %zu bytes on 127.0.0.1\n", lines, net::kHeaderSize + net::kBlockSize);
    std::printf("relay client -> server -> client: median %.1f us, p99 %.1f us\n", r.median, r.p99);
    std::printf("plain TCP echo round trip:        median %.1f us, p99 %.1f us\n", e.median, e.p99);
    std::printf("median relay / median echo: %.2f\n", r.median / e.median);
    return 0;
}
