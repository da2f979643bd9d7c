// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-squat-bench: six squatters from six addresses (127.0.0.2 to .7) take seat offers and never
// answer them, coming back as soon as they are thrown out; an honest player, each time from an
// address of its own (127.0.1.x), tries to join every few seconds. Prints how often it got in, with the
// squatters' repeat offers answered in the usual time (as before) and in the shorter time, one after the
// other in one run. Usage: tavo-squat-bench [SECONDS] [SCALE]   SCALE < 1 shrinks every time of the server
// and the peers.
#include "../tests/net/netpeers.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

using namespace tavo;
using namespace tavo::test;

// A peer that connects, never answers, and connects again after a short pause once thrown out.
class CSquatter : public QObject {
public:
    CSquatter(quint16 port, QHostAddress from, int pauseMs)
        : m_port(port), m_from(std::move(from)), m_pauseMs(pauseMs) {
        Connect();
    }

private:
    void Connect() {
        m_socket = std::make_unique<QTcpSocket>();
        m_socket->bind(m_from);
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead, m_socket.get(),
                         [this] { m_socket->readAll(); });
        QObject::connect(m_socket.get(), &QTcpSocket::disconnected, this, [this] { Again(); });
        QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, this, [this] {
            if (m_socket->state() == QAbstractSocket::UnconnectedState)
                Again();
        });
        m_socket->connectToHost(QHostAddress::LocalHost, m_port);
    }
    void Again() {
        m_socket->disconnect(this);
        m_socket.release()->deleteLater();
        QTimer::singleShot(m_pauseMs, this, [this] { Connect(); });
    }

    quint16 m_port;
    QHostAddress m_from;
    int m_pauseMs;
    std::unique_ptr<QTcpSocket> m_socket;
};

struct Share {
    int tries = 0;
    int admitted = 0;
};

// One honest try: joined as the offered seat's default name, welcomed or not within `limitMs`.
bool HonestTry(quint16 port, const QHostAddress& from, int limitMs) {
    CRawPeer peer(port, from);
    bool answered = false;
    const bool welcomed = QTest::qWaitFor(
        [&] {
            if (!answered && !peer.headers.empty() && peer.headers.front().type == 'J') {
                answered = true;
                const int seat = peer.headers.front().word[0];
                peer.SendBlock(20, "", kDefaultPlayerName[static_cast<std::size_t>(seat)]);
            }
            if (!peer.records.empty() && (peer.records.front() == "Q" || peer.records.front() == "L"))
                return true;
            return std::find(peer.records.begin(), peer.records.end(), "W") != peer.records.end() ||
                   peer.socket.state() == QAbstractSocket::UnconnectedState;
        },
        limitMs);
    return welcomed && std::find(peer.records.begin(), peer.records.end(), "W") != peer.records.end();
}

Share Measure(int seconds, double scale, bool shortRepeat) {
    const auto scaled = [scale](int ms) { return std::max(1, static_cast<int>(ms * scale)); };
    CCopy host;
    net::ServerOptions options;
    options.joinTimeoutMs = scaled(6000);
    options.squat.windowMs = scaled(60000);
    options.squat.refuseMs = scaled(60000);
    options.squat.repeatAnswerMs = shortRepeat ? scaled(1500) : options.joinTimeoutMs;
    if (!host.OpenServer(options))
        return {};
    const quint16 port = host.server->GamePort();
    std::vector<std::unique_ptr<CSquatter>> squatters;
    for (int n = 2; n <= 7; ++n)
        squatters.push_back(
            std::make_unique<CSquatter>(port, QHostAddress(QStringLiteral("127.0.0.%1").arg(n)), scaled(50)));
    Share share;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        QTest::qWait(scaled(5000));
        ++share.tries;
        share.admitted += HonestTry(
            port, QHostAddress(QStringLiteral("127.0.1.%1").arg(share.tries % 250 + 1)), scaled(13000));
        // Out again, so the next try finds the seat as the squatters left it.
        QTest::qWait(scaled(100));
    }
    return share;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? QString(argv[1]).toInt() : 180;
    const double scale = argc > 2 ? QString(argv[2]).toDouble() : 1.0;
    if (seconds <= 0 || scale <= 0) {
        std::fputs("usage: tavo-squat-bench [SECONDS] [SCALE]\n", stderr);
        return 2;
    }
    for (const bool shortRepeat : {false, true}) {
        const Share share = Measure(seconds, scale, shortRepeat);
        std::printf("%-44s %3d of %3d tries admitted (%.0f %%)\n",
                    shortRepeat ? "now (repeat offers 1.5 s, stale give way):" : "before (every offer 6 s):",
                    share.admitted, share.tries, share.tries ? 100.0 * share.admitted / share.tries : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
