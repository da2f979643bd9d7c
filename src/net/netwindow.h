// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the game server and client need of the program they run in, in small parts. Every method
// does nothing unless overridden, so a program without a window implements only what it shows.
#pragma once

#include "common/listingstatus.h"
#include "game/gamestate.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavo::net {

// Texts are UTF-8.
class IChatView {
public:
    virtual ~IChatView() = default;
    virtual void AppendLine(std::string_view /*text*/, Rgb /*colour*/, bool /*newLine*/) {}
    // Empties the chat view and the chat input.
    virtual void ClearChat() {}
    virtual void ClearChatInput() {}
    virtual void PlayShout(int /*number*/, int /*colour*/) {}
};

// The network console: a few status lines.
class IConsoleView {
public:
    virtual ~IConsoleView() = default;
    virtual void ClearConsole() {}
    // Sets console line `index`, appending empty lines up to it when needed.
    virtual void SetConsoleLine(int /*index*/, std::string_view /*text*/) {}
    // An open server's mode and own addresses; shown as the console's lines unless overridden.
    virtual void OnListingStatus(const ListingStatus& status) {
        ClearConsole();
        const std::vector<std::string> lines = ListingLines(status);
        for (std::size_t n = 0; n < lines.size(); ++n)
            SetConsoleLine(static_cast<int>(n), lines[n]);
    }
};

// Menu states and the window's attention. Seat s is the item Rot, Blau or Gelb of the server commands.
class IMenuState {
public:
    virtual ~IMenuState() = default;
    virtual bool IsMinimized() const { return false; }
    // Flashes the window until it is next painted (timer 123).
    virtual void StartFlashing() {}
    virtual void OnServerOpened() {}
    virtual void OnServerClosed() {}
    virtual void OnSeatAdmitted(int /*seat*/, bool /*allowPlayTicked*/) {}
    virtual void OnSeatFreed(int /*seat*/) {}
    virtual void OnServerGameStarted() {}
    // The check marks of "Spielen erlauben" and of the two locks.
    virtual void OnAllowPlayChanged(int /*seat*/, bool /*plays*/) {}
    virtual void OnLocksChanged(bool /*lockedForAll*/, bool /*lockedForAnonymous*/) {}
    virtual void OnClientConnected() {}    // welcome received
    virtual void OnClientDisconnected() {} // connection to the server closed
    virtual void OnClientGameStarted() {}
};

// What the server has to tell its host beyond the chat; a window shows each as its message box.
enum class ServerNotice {
    PublicSpeedLowered, // the computer's pace was raised to the public minimum
    // A public game may not be left to the computer alone: the last playing client may not be
    // handed to it, nor a computer host's game started without a playing client.
    AllComputerRefused,
    AcceptFailed, // a connection could not be taken
    BehindRouter, // the listing found the server unreachable from outside: private now
    NotListed,    // no listing could be made: private now
};

// How a seat's client went: by itself, its connection lost (reset, timed out, or taken over by
// the same player coming back), kicked, or turned away while joining.
enum class SeatExit { Left, Lost, Kicked, Refused };

class INetNotices {
public:
    virtual ~INetNotices() = default;
    virtual void OnServerNotice(ServerNotice /*notice*/) {}
    // A seat's packet that the checks turned away.
    virtual void OnPacketRefused(int /*seat*/, char /*letter*/, std::string_view /*reason*/) {}
    // A player came back to the seat it had and plays on.
    virtual void OnSeatReturned(int /*seat*/) {}
    // Before the seat is freed, while its name still stands.
    virtual void OnSeatLeft(int /*seat*/, SeatExit /*how*/) {}
};

// Everything at once, as a window implements it.
class INetWindow : public IChatView, public IConsoleView, public IMenuState, public INetNotices {};

} // namespace tavo::net
