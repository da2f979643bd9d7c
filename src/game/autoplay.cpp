// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Headless play of a whole game with the computer on all four colours.
#include "game/autoplay.h"

#include <algorithm>
#include <numeric>

namespace tavo {

// Makes every colour a computer player, presses the opening die once, then drives the timer
// handler by hand, so no event loop is needed. After the press and after each tick the finished
// flags are read to build the finishing order.
AutoplayResult PlayComputerGame(CGame& game, int openingColour, int maxTicks,
                                const std::function<void(const CGame&)>& afterTick) {
    const auto& s = game.State();
    for (int c = 0; c < kColours; ++c)
        game.SetComputer(c, true);
    AutoplayResult result;
    int finishers = 0;
    const auto noteFinishers = [&] {
        for (int c = 0; c < kColours; ++c) {
            const auto begin = result.finishOrder.begin();
            // Only the filled part is searched, so a colour is entered once; two finishing in the
            // same tick go in by colour index.
            if (s.g_finished[c] && std::find(begin, begin + finishers, c) == begin + finishers)
                result.finishOrder[finishers++] = c;
        }
    };
    game.OnDice(openingColour);
    noteFinishers();
    for (int tick = 0; tick < maxTicks && finishers < kColours; ++tick) {
        game.OnComputerTimer();
        noteFinishers();
        if (afterTick)
            afterTick(game);
    }
    // If the ticks run out first, the missing places stay -1.
    result.completed = finishers == kColours;
    result.throws = std::accumulate(s.g_throwCount.begin(), s.g_throwCount.end(), 0);
    return result;
}

} // namespace tavo
