// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Expectimax over the coming throws with the standard player for the others and a race valuation.
#include "game/strongplayer.h"

#include "game/expectimax.h"

#include <algorithm>
#include <limits>

namespace tavo {

namespace {

constexpr double kFinishedValue = 1000.0;

// Expected progress colour x still needs to fill its goal row. The four pieces end on the four
// goal fields, so together they owe 41 + 42 + 43 + 44 less their progress, whichever ends where;
// a piece at home owes the house cost besides, and a chased piece on the track may lose its way.
double RemainingWork(const FastBoard& b, const Rivals& rivals, int x, const StrongPlayerOptions& o) {
    if (b.IsFinished(x))
        return 0.0;
    const auto& r = b.progress[x];
    double work = 170.0 - (r[0] + r[1] + r[2] + r[3]) + o.houseCost * b.inHouse[x];
    for (int i = 0; i < 4; ++i)
        if (r[i] >= 1 && r[i] <= 40)
            work += std::min(1.0, rivals.Chasers(x, r[i]) * o.riskScale) * (r[i] + o.houseCost);
    return work;
}

} // namespace

double StrongValue(const FastBoard& b, int me, const StrongPlayerOptions& o) {
    if (b.IsFinished(me))
        return kFinishedValue;
    const Rivals rivals(b);
    double leader = std::numeric_limits<double>::infinity();
    double sum = 0.0;
    double value = 0.0;
    for (int x = 0; x < 4; ++x) {
        if (x == me)
            continue;
        const double w = RemainingWork(b, rivals, x, o);
        leader = std::min(leader, w);
        sum += w;
        // Someone else home first is a game lost.
        value -= b.IsFinished(x) ? kFinishedValue : 0.0;
    }
    return value - RemainingWork(b, rivals, me, o) + o.leaderWeight * leader +
           (1.0 - o.leaderWeight) * sum / 3.0;
}

int StrongPick(const FastBoard& b, int c, int d, unsigned movable, const StrongPlayerOptions& options) {
    if (movable == 0)
        return -1;
    if (kBitCount[movable] == 1)
        return std::countr_zero(movable);
    return ExpectimaxPick(b, c, d, movable, options.depth, options.nodeBudget,
                          [&](const FastBoard& board, int) { return StrongValue(board, c, options); });
}

} // namespace tavo
