// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's packets go: a test's port when one is set, else the own server or the
// connection to another.
#pragma once

#include "game/gameeffects.h"

#include <functional>

namespace tavo {

namespace net {
class CGameClient;
class CGameServer;
} // namespace net

class CPacketRoute : public IPacketPort {
public:
    CPacketRoute(std::function<net::CGameServer*()> server, std::function<net::CGameClient*()> client)
        : m_server(std::move(server)), m_client(std::move(client)) {}

    void SetPort(IPacketPort* port) { m_port = port; }

    void SendToClients(int dest, int value, char type, std::string_view text, int extra) override;
    void SendToServer(int value, char type, std::string_view text) override;
    void SendShoutToClients(int value, int shout) override;
    void SendShoutToServer(int shout) override;

private:
    std::function<net::CGameServer*()> m_server;
    std::function<net::CGameClient*()> m_client;
    IPacketPort* m_port = nullptr;
};

} // namespace tavo
