// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the rules cause outside the board state goes through this interface.
#pragma once

#include "game/gameevents.h"
#include "game/gamestate.h"

#include <string_view>

namespace tavo {

// Everything the rules cause: drawing, faces, chat, the computer timer, point reports, and the
// events other copies must learn of.
class IGameEffects {
public:
    virtual ~IGameEffects() = default;
    virtual void OnGameEvent(const GameEvent& event) = 0;
    // Draw one field with an image and its mask at the field's position.
    virtual void DrawField(int field, int image, int mask) = 0;
    virtual void RedrawBoard() = 0;
    virtual void SetDieFace(int colour, int icon) = 0;
    // A run of chat text (UTF-8), optionally starting a new line: names and what other copies say,
    // shown as they are.
    virtual void AppendLine(std::string_view text, Rgb colour, bool newLine) = 0;
    // A run of the rules' own words, German as TAVO_TR_NOOP marks them (game/texts.h); a window shows
    // them in its language, everybody else as they are.
    virtual void AppendText(std::string_view text, Rgb colour, bool newLine) {
        AppendLine(text, colour, newLine);
    }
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
    void OnGameEvent(const GameEvent&) override {}
    void RestartComputerTimer(unsigned) override {}
    void StopComputerTimer() override {}
    void FocusChatInput() override {}
    void OpenPlayerStats() override {}
    void StartCapturePoints(int) override {}
    void StartFinishPoints(int, int) override {}
};

} // namespace tavo
