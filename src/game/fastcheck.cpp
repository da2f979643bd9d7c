// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Both forms side by side, throw by throw.
#include "game/fastcheck.h"

#include "game/autoplay.h"
#include "game/fastrandom.h"

namespace tavo {

// Runs one seeded game through CGame and CFastGame in step and returns the first point where they
// part as text. PlayComputerGame drives the CGame; its callback brings the fast game level, then
// the two positions are compared. Totals and finishing order are checked once the run has ended.
std::string FastGameDifference(const CFastGame& fast, const CGame& game) {
    CCellStore cells;
    fast.ToCells(cells);
    for (int id = ctl::kFirstPieceCell; id <= ctl::kLastPieceCell; ++id)
        if (cells.Get(id) != game.Cells().Get(id))
            return "cell " + std::to_string(id) + ": " + std::to_string(cells.Get(id)) + " against " +
                   std::to_string(game.Cells().Get(id));
    for (int id = ctl::kFirstDieCell; id <= ctl::kLastDieCell; ++id)
        if (cells.Get(id) != game.Cells().Get(id))
            return "die cell " + std::to_string(id) + ": " + std::to_string(cells.Get(id)) + " against " +
                   std::to_string(game.Cells().Get(id));
    const auto& s = game.State();
    if (fast.Tries() != s.g_tries)
        return "tries " + std::to_string(fast.Tries()) + " against " + std::to_string(s.g_tries);
    for (int c = 0; c < 4; ++c) {
        if (fast.Board().IsFinished(c) != s.g_finished[c])
            return "finished flag of colour " + std::to_string(c);
        // Current() keeps naming the last mover once the fast game is over, so Over() masks it:
        // then no colour may hold the turn.
        if ((!fast.Over() && fast.Current() == c) != s.g_turn[c])
            return "turn of colour " + std::to_string(c);
    }
    return {};
}

std::string SeededGameDifference(std::uint64_t seed, int openingColour) {
    CNullGameEffects effects;
    // Both forms throw the simulations' generator from the same seed.
    CGame game(effects, CWyRand(seed));
    CFastGame fast(openingColour);
    // Separate from the game's generator: each form must draw the whole sequence itself, or the
    // faces would shift.
    CWyRand die(seed);
    StandardChooser standard;
    std::string difference;
    int ticks = 0;
    // At callback n the fast game has made n + 1 throws: two at the first, one at each later one.
    const auto result = PlayComputerGame(game, openingColour, 100000, [&](const CGame& g) {
        // The first tick follows the opening throw.
        for (int n = ticks++ == 0 ? 2 : 1; n > 0 && !fast.Over(); --n)
            fast.Throw(die, standard);
        // Only the first difference is kept, as later ones may merely follow from it; the game
        // itself plays on.
        if (difference.empty()) {
            difference = FastGameDifference(fast, g);
            if (!difference.empty())
                difference = "after throw " + std::to_string(fast.Result().throws) + ": " + difference;
        }
    });
    if (!difference.empty())
        return difference;
    const auto& mine = fast.Result();
    if (mine.throws != result.throws)
        return "throws " + std::to_string(mine.throws) + " against " + std::to_string(result.throws);
    // Also reports a game cut off by the tick limit, even when both orders agree so far.
    if (mine.finishOrder != result.finishOrder || !fast.Over() || !result.completed)
        return "finishing order";
    return {};
}

} // namespace tavo
