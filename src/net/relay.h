// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game server's relay: checks what an admitted client says against the game and its seat,
// makes the game's operations of it, and turns the game's events into the messages the clients see.
#pragma once

#include "net/messages.h"
#include "net/server.h"

#include <string>
#include <string_view>

namespace tavo::net {

class CAdmission;

class CRelay {
public:
    CRelay(CGame& game, INetWindow& window, const ServerOptions& options, CAdmission& admission);

    // One handler per message an admitted client sends about the game or the chat.
    void On(int seat, const msg::Dice& message);
    void On(int seat, const msg::ShoutRequest& message);
    void On(int seat, const msg::Say& message);
    void On(int seat, const msg::Pieces& message);
    void On(int seat, const msg::TurnOver& message);
    void On(int seat, const msg::KickRequest& message);
    void On(int seat, const msg::AddressesRequest& message);

    void OnGameEvent(const GameEvent& event);
    void StartGameWith(int colour);
    void ToggleAllowPlay(int seat);
    void LetComputerPlayGreen();

    void SendChat(int colour, std::string_view text, int leaveOut = kNoSeat);
    void SendShout(int colour, int number);
    void SendHostRename(const std::string& oldName, const std::string& newName);
    void SendGuestbookNotice(int seat);

private:
    bool HoldsTurn(int seat, int colour) const;
    void Refuse(int seat, const ClientMessage& message, std::string_view reason);

    CGame& m_game;
    INetWindow& m_window;
    const ServerOptions& m_options;
    CAdmission& m_admission;
};

} // namespace tavo::net
