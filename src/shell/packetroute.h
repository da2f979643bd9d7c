// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's network traffic goes: a test's port when one is set, else the own server or
// the connection to another.
#pragma once

#include "game/gameevents.h"

#include <functional>

namespace tavo {

namespace net {
class CGameClient;
class CGameServer;
} // namespace net

// What the window sends: the game's events and the shouts of its user.
class IPacketPort {
public:
    virtual ~IPacketPort() = default;
    virtual void OnGameEvent(const GameEvent& event) = 0;
    // The host's shout to every seat, as `colour`; a client's to its server.
    virtual void SendShoutToClients(int colour, int shout) = 0;
    virtual void SendShoutToServer(int shout) = 0;
};

class CPacketRoute : public IPacketPort {
public:
    CPacketRoute(std::function<net::CGameServer*()> server, std::function<net::CGameClient*()> client)
        : m_server(std::move(server)), m_client(std::move(client)) {}

    void SetPort(IPacketPort* port) { m_port = port; }

    void OnGameEvent(const GameEvent& event) override;
    void SendShoutToClients(int colour, int shout) override;
    void SendShoutToServer(int shout) override;

private:
    std::function<net::CGameServer*()> m_server;
    std::function<net::CGameClient*()> m_client;
    IPacketPort* m_port = nullptr;
};

} // namespace tavo
