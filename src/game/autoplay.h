// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Headless play of a whole game with the computer on all four colours.
#pragma once

#include "game/game.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tavo {

struct AutoplayResult {
    bool completed = false;
    int throws = 0;
    // Colours in the order they finished; the first is the winner.
    std::array<int, 4> finishOrder{-1, -1, -1, -1};
};

// Opens the game with a press of `openingColour`'s die button, as a person must, then runs the
// computer-move timer until every colour has finished or `maxTicks` have passed.
// `afterTick`, when given, sees the game after every tick.
AutoplayResult PlayComputerGame(CGame& game, int openingColour, int maxTicks = 100000,
                                const std::function<void(const CGame&)>& afterTick = {});

} // namespace tavo
