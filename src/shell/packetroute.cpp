// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's packets to a test's port, the own server or the server joined.
#include "shell/packetroute.h"

#include "net/client.h"
#include "net/server.h"

namespace tavo {

void CPacketRoute::SendToClients(int dest, int value, char type, std::string_view text, int extra) {
    if (m_port)
        m_port->SendToClients(dest, value, type, text, extra);
    else if (net::CGameServer* server = m_server())
        server->SendToClients(dest, value, type, text, extra);
}

void CPacketRoute::SendToServer(int value, char type, std::string_view text) {
    if (m_port)
        m_port->SendToServer(value, type, text);
    else if (net::CGameClient* client = m_client())
        client->SendToServer(value, type, text);
}

void CPacketRoute::SendShoutToClients(int value, int shout) {
    if (m_port)
        m_port->SendShoutToClients(value, shout);
    else if (net::CGameServer* server = m_server())
        server->SendToClients(3, value, 'G', {}, -1, shout);
}

void CPacketRoute::SendShoutToServer(int shout) {
    if (m_port)
        m_port->SendShoutToServer(shout);
    else if (net::CGameClient* client = m_client())
        client->SendToServer(3, 'G', {}, shout);
}

} // namespace tavo
