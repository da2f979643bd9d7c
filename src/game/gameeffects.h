// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the rules cause outside the board state goes through this interface.
#pragma once

#include "game/gamestate.h"

#include <string_view>

namespace tavo {

// The packets the rules and the shouts send; the network layer delivers them.
class IPacketPort {
public:
    virtual ~IPacketPort() = default;
    // Server: dest 0..2 is one seat, 3 all seats but `extra`. The builder reads the state for the words.
    virtual void SendToClients(int dest, int value, char type, std::string_view text, int extra) = 0;
    virtual void SendToServer(int value, char type, std::string_view text) = 0;
    // A Shout packet ('G') carrying the shout number; the server's goes to all seats.
    virtual void SendShoutToClients(int value, int shout) = 0;
    virtual void SendShoutToServer(int shout) = 0;
};

// Everything else the rules cause: drawing, faces, chat, the computer timer, point reports.
class IGameEffects : public IPacketPort {
public:
    // Draw one field with an image and its mask at the field's position.
    virtual void DrawField(int field, int image, int mask) = 0;
    virtual void RedrawBoard() = 0;
    virtual void SetDieFace(int colour, int icon) = 0;
    // A run of chat text (UTF-8), optionally starting a new line.
    virtual void AppendLine(std::string_view text, Rgb colour, bool newLine) = 0;
    // Stop timer 2 and start it again with the interval.
    virtual void RestartComputerTimer(unsigned intervalMs) = 0;
    virtual void StopComputerTimer() = 0;
    virtual void FocusChatInput() = 0;
    virtual void OpenPlayerStats() = 0;
    virtual void StartCapturePoints(int colour) = 0;
    virtual void StartFinishPoints(int colour, int points) = 0;
};

// Ignores everything; for headless play.
class CNullGameEffects : public IGameEffects {
public:
    void DrawField(int, int, int) override {}
    void RedrawBoard() override {}
    void SetDieFace(int, int) override {}
    void AppendLine(std::string_view, Rgb, bool) override {}
    void SendToClients(int, int, char, std::string_view, int) override {}
    void SendToServer(int, char, std::string_view) override {}
    void SendShoutToClients(int, int) override {}
    void SendShoutToServer(int) override {}
    void RestartComputerTimer(unsigned) override {}
    void StopComputerTimer() override {}
    void FocusChatInput() override {}
    void OpenPlayerStats() override {}
    void StartCapturePoints(int) override {}
    void StartFinishPoints(int, int) override {}
};

} // namespace tavo
