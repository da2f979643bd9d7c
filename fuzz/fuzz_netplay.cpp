// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes into a server seat's receive path and into a client's, during a
// running game whose seats and sockets are real (127.0.0.1).
//
// Input: the first byte picks the receiver (0: the admitted seat of the server, 1: a free seat,
// 2: the client); the rest is handed over in chunks whose lengths come from the bytes themselves.
#include "../tests/net/netpeers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

using namespace tavo;
using namespace tavo::test;

struct World {
    CCopy host;
    std::unique_ptr<CCopy> guest;

    void Pump(int ms) {
        QElapsedTimer clock;
        clock.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        while (clock.elapsed() < ms);
    }
    // A client on blue, a game running with blue to move.
    void Seat() {
        guest = std::make_unique<CCopy>();
        guest->Join(host);
        for (int n = 0; n < 2000 && guest->client->GetState() != net::CGameClient::State::Connected; ++n)
            Pump(1);
        host.server->StartGameWith(kBlue);
        Pump(5);
    }
};

World* g_world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    g_world = new World;
    // A seat kicked for flooding may come back at once, or every later input would find it refused.
    net::ServerOptions options;
    options.squat.refuseMs = 0;
    if (!g_world->host.OpenServer(options))
        std::abort();
    g_world->Seat();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& world = *g_world;
    if (size == 0)
        return 0;
    if (world.host.server->State(1) != net::CGameServer::SeatState::Admitted ||
        world.guest->client->GetState() != net::CGameClient::State::Connected)
        world.Seat();
    const int receiver = data[0] % 3;
    std::size_t at = 1;
    while (at < size) {
        const std::size_t length = std::min<std::size_t>(size - at, 1 + data[at] % 64);
        const std::span<const std::uint8_t> chunk(data + at, length);
        if (receiver == 0)
            world.host.server->FeedSeat(1, chunk);
        else if (receiver == 1)
            world.host.server->FeedSeat(0, chunk);
        else
            world.guest->client->Feed(chunk);
        at += length;
    }
    // Whatever was relayed reaches the client before the next input; the record of the fake
    // windows is not needed across inputs.
    world.Pump(1);
    world.host.chat.clear();
    world.guest->chat.clear();
    return 0;
}
