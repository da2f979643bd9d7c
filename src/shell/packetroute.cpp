// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's traffic to a test's port, the own server or the server joined.
#include "shell/packetroute.h"

#include "net/client.h"
#include "net/messages.h"
#include "net/server.h"

namespace tavo {

void CPacketRoute::OnGameEvent(const GameEvent& event) {
    if (m_port)
        m_port->OnGameEvent(event);
    else if (net::CGameServer* server = m_server())
        server->OnGameEvent(event);
    else if (net::CGameClient* client = m_client())
        client->OnGameEvent(event);
}

void CPacketRoute::SendShoutToClients(int colour, int shout) {
    if (m_port)
        m_port->SendShoutToClients(colour, shout);
    else if (net::CGameServer* server = m_server())
        server->SendShout(colour, shout);
}

void CPacketRoute::SendShoutToServer(int shout) {
    if (m_port)
        m_port->SendShoutToServer(shout);
    else if (net::CGameClient* client = m_client())
        client->Send(net::msg::ShoutRequest{shout});
}

} // namespace tavo
