// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Expectimax over the coming throws of every colour on the fast board, the others moving as the
// standard player does; the valuation of the boards at its horizon is the caller's.
#pragma once

#include "game/fastboard.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tavo {

// The pieces of every colour as its rivals see them: progress shifted up by 8 so that a window
// reaching below progress 1 reads empty bits, and how far each can strike with its next throw.
struct Rivals {
    explicit Rivals(const FastBoard& b) {
        for (int x = 0; x < 4; ++x) {
            shifted[x] = b.mask[x] << 8;
            home[x] = b.inHouse[x] != 0;
            reach[x] = 6 - home[x];
        }
    }
    // Pieces of other colours that could land on colour x's piece at progress r (1..40), as
    // FastBoard::Threat counts them.
    int Chasers(int x, int r) const {
        int n = 0;
        for (int k = 1; k <= 3; ++k) {
            const int y = (x + k) & 3;
            int rq = r - 10 * k;
            rq += rq <= 0 ? 40 : 0;
            n += kBitCount[(shifted[y] >> (rq + 8 - reach[y])) & ((1u << reach[y]) - 1)];
            n += (rq == 1) & home[y];
        }
        return n;
    }
    std::array<std::uint64_t, 4> shifted{};
    std::array<int, 4> reach{}, home{};
};

// `Valuation` is called as value(board, colourToMove) and gives the board's value for the colour
// that searches; higher is better.
// `nodes` counts the boards looked at, against `budget`; past it the boards are valued as they stand.
template <typename Valuation> class CExpectimax {
public:
    CExpectimax(int me, const Valuation& value, long budget, long& nodes)
        : m_me(me), m_value(value), m_budget(budget), m_nodes(nodes) {}

    // The value after colour c moved piece i by d from `b`.
    double AfterMove(FastBoard b, int c, int i, int d, int depth) const {
        const bool finished = b.MoveTo(c, i, b.progress[c][i] + d);
        if (finished || d < 6)
            return Pass(b, c, depth);
        return Chance(b, c, 0, depth);
    }

private:
    double Pass(const FastBoard& b, int c, int depth) const {
        int next = (c + 1) % 4;
        if (b.IsFinished(m_me))
            return m_value(b, next);
        for (int k = 0; k < 4 && b.IsFinished(next); ++k)
            next = (next + 1) % 4;
        if (b.IsFinished(next))
            return m_value(b, next);
        return Chance(b, next, 0, depth);
    }

    // Expected value before colour c's throw, with `tries` throws already made in its turn.
    double Chance(const FastBoard& b, int c, int tries, int depth) const {
        // Past its share of nodes a candidate's remaining boards are valued as they stand.
        if (++m_nodes > m_budget || depth == 0)
            return m_value(b, c);
        double sum = 0.0;
        // Throws that change nothing lead to the same board, the same colour throwing again or the
        // next one on: each of the two is looked at once, whichever faces lead there; at the
        // horizon both are the board as it stands.
        double again = 0.0, pass = 0.0;
        bool againSeen = false, passSeen = false;
        const auto once = [&](bool& seen, double& value, auto&& look) {
            if (!seen)
                value = depth == 1 ? (againSeen ? again : passSeen ? pass : m_value(b, c)) : look();
            seen = true;
            return value;
        };
        for (int d = 1; d <= 6; ++d) {
            const unsigned movable = b.Movable(c, d);
            switch (ClassifyThrow(b, c, d, tries + 1, movable)) {
            case ThrowKind::kAgain:
                sum += once(againSeen, again, [&] { return Chance(b, c, tries + 1, depth - 1); });
                break;
            case ThrowKind::kPass:
                sum += once(passSeen, pass, [&] { return Pass(b, c, depth - 1); });
                break;
            case ThrowKind::kLeave: {
                FastBoard next = b;
                next.MoveTo(c, next.FirstInHouse(c), 1);
                sum += Chance(next, c, 0, depth - 1);
                break;
            }
            case ThrowKind::kChoose:
                if (c == m_me && kBitCount[movable] > 1) {
                    double best = -std::numeric_limits<double>::infinity();
                    for (unsigned m = movable; m != 0; m &= m - 1)
                        best = std::max(best, AfterMove(b, c, std::countr_zero(m), d, depth - 1));
                    sum += best;
                } else {
                    sum += AfterMove(b, c, StandardPick(b, c, d, movable), d, depth - 1);
                }
                break;
            }
        }
        return sum / 6.0;
    }

    int m_me;
    const Valuation& m_value;
    long m_budget;
    long& m_nodes;
};

// The candidate in `movable` (at least two) with the highest expected value `depth` throws ahead;
// each candidate may look at `nodeBudget` / candidates boards, so the time of a decision is bounded.
// Equal values go to the lower index.
template <typename Valuation>
int ExpectimaxPick(const FastBoard& b, int c, int d, unsigned movable, int depth, long nodeBudget,
                   const Valuation& value) {
    int best = -1;
    double bestValue = 0.0;
    for (unsigned m = movable; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        long nodes = 0;
        const CExpectimax<Valuation> search(c, value, nodeBudget / kBitCount[movable], nodes);
        const double v = search.AfterMove(b, c, i, d, depth);
        if (best < 0 || v > bestValue) {
            best = i;
            bestValue = v;
        }
    }
    return best;
}

// The expected value of each candidate in `movable` `depth` throws ahead, all of them within
// `nodeBudget` boards together, added to `nodes`: false when the boards did not suffice.
template <typename Valuation>
bool ExpectimaxValues(const FastBoard& b, int c, int d, unsigned movable, int depth, long nodeBudget,
                      const Valuation& value, std::array<double, 4>& values, long& nodes) {
    long used = 0;
    const CExpectimax<Valuation> search(c, value, nodeBudget, used);
    for (unsigned m = movable; m != 0 && used <= nodeBudget; m &= m - 1) {
        const int i = std::countr_zero(m);
        values[i] = search.AfterMove(b, c, i, d, depth);
    }
    nodes += used;
    return used <= nodeBudget;
}

} // namespace tavo
