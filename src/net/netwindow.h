// What the game server and client need of the window they run in.
#pragma once

#include "game/gamestate.h"

#include <string>
#include <string_view>

namespace tavo::net {

// Texts are UTF-8. The window keeps the chat view, the player list, the network console and the
// menu; the server and client say what happened, the window shows it.
class INetWindow {
public:
    virtual ~INetWindow() = default;

    virtual void AppendLine(std::string_view text, Rgb colour, bool newLine) = 0;
    // Empties the chat view and the chat input.
    virtual void ClearChat() = 0;
    virtual void ClearChatInput() = 0;

    virtual void ClearPlayerList() = 0;
    virtual void AppendPlayer(std::string_view name, Rgb colour) = 0;
    // The row holding exactly `name`, or -1.
    virtual int FindPlayer(std::string_view name) const = 0;
    // Whether a row begins with `prefix`, compared without regard to case.
    virtual bool PlayerRowStartsWith(std::string_view prefix) const = 0;
    virtual int PlayerRows() const = 0;
    virtual std::string PlayerRow(int row) const = 0;
    virtual void ReplacePlayer(int row, std::string_view name, Rgb colour) = 0;
    virtual void RemovePlayer(int row) = 0;

    virtual void ClearConsole() = 0;
    // Sets console line `index`, appending empty lines up to it when needed.
    virtual void SetConsoleLine(int index, std::string_view text) = 0;

    virtual void PlayShout(int number, int colour) = 0;
    virtual bool IsMinimized() const = 0;
    // Flashes the window until it is next painted (timer 123).
    virtual void StartFlashing() = 0;

    // Menu states. Seat s is the item Rot, Blau or Gelb of the server commands.
    virtual void OnServerOpened() = 0;
    virtual void OnServerClosed() = 0;
    virtual void OnSeatAdmitted(int seat, bool allowPlayTicked) = 0;
    virtual void OnSeatFreed(int seat) = 0;
    virtual void OnServerGameStarted() = 0;
    // The check marks of "Spielen erlauben" and of the two locks.
    virtual void OnAllowPlayChanged(int seat, bool plays) = 0;
    virtual void OnLocksChanged(bool lockedForAll, bool lockedForAnonymous) = 0;
    virtual void OnClientConnected() = 0;    // welcome received
    virtual void OnClientDisconnected() = 0; // connection to the server closed
    virtual void OnClientGameStarted() = 0;
};

} // namespace tavo::net
