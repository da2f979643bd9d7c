// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Expectimax over the coming throws, valued by the chance to win.
#include "game/masterplayer.h"

#include "game/expectimax.h"
#include "game/mastervalue.h"
#include "game/strongplayer.h"

namespace tavo {

int MasterPick(const FastBoard& b, int c, int d, unsigned movable, const MasterPlayerOptions& options) {
    if (movable == 0)
        return -1;
    if (kBitCount[movable] == 1)
        return std::countr_zero(movable);
    // Once another colour is home the first place is gone; the strong player's race valuation
    // plays for the places after it.
    if (b.finished != 0)
        return StrongPick(b, c, d, movable);
    const auto value = [c](const FastBoard& board, int toMove) { return MasterValue(board, c, toMove); };
    std::array<double, 4> values{};
    long first = 0;
    for (unsigned m = movable; m != 0; m &= m - 1) {
        // Each candidate within its share, so that the first search always ends.
        unsigned one = m & (0u - m);
        ExpectimaxValues(b, c, d, one, options.depth, options.nodeBudget / kBitCount[movable], value, values,
                         first);
    }
    const auto best = [&](unsigned among) {
        int pick = std::countr_zero(among);
        for (unsigned m = among; m != 0; m &= m - 1)
            if (values[std::countr_zero(m)] > values[pick])
                pick = std::countr_zero(m);
        return pick;
    };
    int pick = best(movable);
    // The close candidates further ahead; each throw deeper costs about six times the boards.
    long used = 0, last = first;
    for (int depth = options.depth + 1; depth <= options.maxDepth; ++depth) {
        unsigned close = 0;
        for (unsigned m = movable; m != 0; m &= m - 1)
            if (values[std::countr_zero(m)] >= values[pick] - options.closeness)
                close |= m & (0u - m);
        if (kBitCount[close] < 2 || used + 6 * last > options.deepBudget)
            break;
        std::array<double, 4> deeper = values;
        long nodes = 0;
        if (!ExpectimaxValues(b, c, d, close, depth, options.deepBudget - used, value, deeper, nodes))
            break;
        used += nodes;
        last = nodes;
        values = deeper;
        movable = close;
        pick = best(close);
    }
    return pick;
}

} // namespace tavo
