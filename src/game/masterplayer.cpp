// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Expectimax over the next throws and playouts over the next rounds, both valued by the chance to win.
// Why both: the search sees the next four throws exactly but no further; the playouts see several
// rounds ahead for a fraction of its time, with the master's own moves only greedy. The mean of the
// two won more games against three standard players than either alone, than a deeper search
// within the same time, and than playouts on independent throws, whose luck hid the differences.
#include "game/masterplayer.h"

#include "game/expectimax.h"
#include "game/fastrandom.h"
#include "game/mastervalue.h"
#include "game/strongplayer.h"

#include <algorithm>

namespace tavo {

namespace {

// The position's own seed for its playouts, so that the same board and die always get the same throws.
std::uint64_t PositionSeed(const FastBoard& b, int c, int d) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(1 + 8 * c + d);
    for (int x = 0; x < 4; ++x)
        h = (h ^ b.mask[x]) * 0xBF58476D1CE4E5B9ull + b.inHouse[x];
    return h;
}

// One playout after colour `me` moved piece i by d: at most `playoutThrows` throws, each colour's
// from its own die so that a six in one candidate's line does not shift the others' throws; then
// the board's value.
template <typename Valuation>
double Playout(FastBoard b, int me, int i, int d, const MasterPlayerOptions& o, std::array<CWyRand, 4>& dice,
               const Valuation& value) {
    int c = me, tries = 0;
    const auto pass = [&] {
        tries = 0;
        const unsigned open = ~b.finished & 0xFu;
        const unsigned ahead = ((open | open << 4) >> ((c + 1) & 3)) & 0xFu;
        c = (c + 1 + std::countr_zero(ahead)) & 3;
    };
    if (b.MoveTo(me, i, b.progress[me][i] + d))
        return value(b, me);
    if (d < 6)
        pass();
    for (int n = 0; n < o.playoutThrows; ++n) {
        ++tries;
        const int t = dice[c]();
        const std::uint64_t from = b.MovableFrom(c, t);
        switch (ClassifyThrow(b, c, t, tries, from)) {
        case ThrowKind::kAgain:
            break;
        case ThrowKind::kPass:
            pass();
            break;
        case ThrowKind::kLeave:
            b.MoveTo(c, b.FirstInHouse(c), 1);
            tries = 0;
            break;
        case ThrowKind::kChoose: {
            const unsigned movable = b.PiecesAt(c, from);
            int pick = std::countr_zero(movable);
            if (kBitCount[movable] > 1 && c != me) {
                pick = StandardPick(b, c, t, movable);
            } else if (kBitCount[movable] > 1 && o.playoutLook > 0) {
                std::array<double, 4> v{};
                long nodes = 0;
                ExpectimaxValues(b, c, t, movable, o.playoutLook, 1000000, value, v, nodes);
                double best = -1.0;
                for (unsigned m = movable; m != 0; m &= m - 1)
                    if (v[std::countr_zero(m)] > best) {
                        best = v[std::countr_zero(m)];
                        pick = std::countr_zero(m);
                    }
            } else if (kBitCount[movable] > 1) {
                double best = -1.0;
                for (unsigned m = movable; m != 0; m &= m - 1) {
                    const int k = std::countr_zero(m);
                    FastBoard next = b;
                    next.MoveTo(c, k, next.progress[c][k] + t);
                    const double v = value(next, t == 6 ? c : (c + 1) & 3);
                    if (v > best) {
                        best = v;
                        pick = k;
                    }
                }
            }
            tries = 0;
            if (b.MoveTo(c, pick, b.progress[c][pick] + t))
                return value(b, c);
            if (t < 6)
                pass();
            break;
        }
        }
    }
    return value(b, c);
}

} // namespace

int MasterPick(const FastBoard& b, int c, int d, unsigned movable, const MasterPlayerOptions& options) {
    if (movable == 0)
        return -1;
    if (kBitCount[movable] == 1)
        return std::countr_zero(movable);
    // Once another colour is home the first place is gone; the strong player's race valuation
    // plays for the places after it.
    if (b.finished != 0)
        return StrongPick(b, c, d, movable);
    const MasterWeights& weights = *options.weights;
    const auto value = [c, &weights](const FastBoard& board, int toMove) {
        return MasterValue(board, c, toMove, weights);
    };
    std::array<double, 4> searched{};
    long nodes = 0;
    for (unsigned m = movable; m != 0; m &= m - 1) {
        // Each candidate within its share, so that the search always ends.
        unsigned one = m & (0u - m);
        ExpectimaxValues(b, c, d, one, options.depth, options.nodeBudget / kBitCount[movable], value,
                         searched, nodes);
    }
    unsigned close = movable;
    if (options.playoutMargin >= 0.0) {
        double best = -1.0;
        for (unsigned m = movable; m != 0; m &= m - 1)
            best = std::max(best, searched[std::countr_zero(m)]);
        for (unsigned m = movable; m != 0; m &= m - 1)
            if (searched[std::countr_zero(m)] < best - options.playoutMargin)
                close &= ~(m & (0u - m));
        if (kBitCount[close] == 1)
            return std::countr_zero(close);
    }
    // Every candidate is played out on the same throws: the differences between them come from
    // the moves, not from the luck of their dice, so a few hundred playouts tell them apart.
    const std::uint64_t seed = PositionSeed(b, c, d);
    int pick = -1;
    double bestValue = 0.0;
    for (unsigned m = close; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        double sum = 0.0;
        for (int s = 0; s < options.playouts; ++s) {
            const std::uint64_t base = seed + 0x632BE59BD9B4E019ull * static_cast<std::uint64_t>(s);
            std::array<CWyRand, 4> dice{CWyRand(base), CWyRand(base ^ 0x1111111111111111ull),
                                        CWyRand(base ^ 0x2222222222222222ull),
                                        CWyRand(base ^ 0x3333333333333333ull)};
            sum += Playout(b, c, i, d, options, dice, value);
        }
        const double played = options.playouts > 0 ? sum / options.playouts : searched[i];
        const double v = options.searchWeight * searched[i] + (1.0 - options.searchWeight) * played;
        if (pick < 0 || v > bestValue) {
            pick = i;
            bestValue = v;
        }
    }
    return pick;
}

} // namespace tavo
