// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Three clients on 127.0.0.1 that join a tavo-server, let their computer play their colours as
// fast as the server answers, and leave when the game is over. For bench/server.sh.
// Usage: tavo-server-clients PORT
#include "../tests/net/netpeers.h"
#include "game/gamesetup.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace tavo;
using namespace tavo::test;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const quint16 port = argc > 1 ? static_cast<quint16>(QString(argv[1]).toUInt()) : 0;
    if (port == 0) {
        std::fputs("usage: tavo-server-clients PORT\n", stderr);
        return 2;
    }
    // One after the other, so they take blue, red and yellow.
    std::array<CCopy, 3> guests;
    const std::array<std::size_t, 3> seatOf{1, 0, 2};
    for (std::size_t n = 0; n < 3; ++n) {
        CCopy& g = guests[n];
        g.game.SetDieSource(CRandomDie(300 + static_cast<unsigned>(n)));
        g.client = std::make_unique<net::CGameClient>(g.game, g, g.roster);
        g.client->ConnectTo(QHostAddress::LocalHost, port);
        if (!QTest::qWaitFor([&] { return g.client->GetState() == net::CGameClient::State::Connected; },
                             10000)) {
            std::fputs("tavo-server-clients: no welcome\n", stderr);
            return 1;
        }
    }
    const auto finished = [](const CCopy& g) {
        const auto& f = g.game.State().g_finished;
        return std::all_of(f.begin(), f.end(), [](bool v) { return v; });
    };
    QTimer play;
    QObject::connect(&play, &QTimer::timeout, [&] {
        bool over = true;
        for (std::size_t n = 0; n < 3; ++n) {
            CCopy& g = guests[n];
            auto& s = CGameSetup::State(g.game);
            if (s.g_onlineGame)
                s.g_computer[seatOf[n]] = true;
            if (std::count(s.g_turn.begin(), s.g_turn.end(), true) > 0)
                g.game.OnComputerTimer();
            over = over && s.g_onlineGame && finished(g);
        }
        if (over)
            QCoreApplication::quit();
    });
    play.start(0);
    QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
    return app.exec();
}
