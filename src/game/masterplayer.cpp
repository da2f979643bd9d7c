// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Monte-Carlo playouts with common dice over the candidate moves.
#include "game/masterplayer.h"

#include "game/fastgame.h"
#include "game/fastrandom.h"
#include "game/strongplayer.h"

#include <array>

namespace tavo {

namespace {

// A seed that depends on every piece, the mover and the die.
std::uint64_t PositionSeed(const FastBoard& b, int c, int d) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(1 + 8 * c + d);
    for (const auto& pieces : b.progress)
        for (const std::uint8_t r : pieces)
            h = (h ^ r) * 0x100000001B3ull;
    return h;
}

} // namespace

int MasterPick(const FastBoard& b, int c, int d, unsigned movable, const MasterPlayerOptions& options) {
    if (movable == 0)
        return -1;
    if (kBitCount[movable] == 1)
        return std::countr_zero(movable);
    // Once another colour is home the game is lost for the first place; the strong player's race
    // valuation plays for the places after it.
    if (b.finished != 0)
        return StrongPick(b, c, d, movable);

    std::array<FastBoard, 4> after{};
    std::array<int, 4> next{};
    for (unsigned m = movable; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        after[i] = b;
        if (after[i].MoveTo(c, i, b.progress[c][i] + d))
            return i; // the last piece home: won
        next[i] = d == 6 ? c : (c + 1) & 3;
    }
    const std::uint64_t seed = PositionSeed(b, c, d);
    StandardChooser standard;
    std::array<int, 4> wins{};
    for (int n = 0; n < options.playouts; ++n) {
        for (unsigned m = movable; m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            CWyRand die(seed + static_cast<std::uint64_t>(n) * 0xD1B54A32D192ED03ull);
            CFastGame game(after[i], next[i], 0);
            wins[i] += game.PlayToFirstFinish(die, standard, options.maxThrows) == c;
        }
    }
    // Equal counts go to the standard player's choice, else to the lower index.
    int best = StandardPick(b, c, d, movable);
    for (unsigned m = movable; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        if (wins[i] > wins[best])
            best = i;
    }
    return best;
}

} // namespace tavo
