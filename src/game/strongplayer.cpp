// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Expectimax over the coming throws with the standard player for the others and a race valuation.
#include "game/strongplayer.h"

#include <algorithm>
#include <limits>

namespace tavo {

namespace {

constexpr double kFinishedValue = 1000.0;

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

class CSearch {
public:
    CSearch(int me, const StrongPlayerOptions& options, long budget)
        : m_me(me), m_options(options), m_budget(budget) {}

    // The value after colour c moved piece i by d from `b`.
    double AfterMove(FastBoard b, int c, int i, int d, int depth) const {
        const bool finished = b.MoveTo(c, i, b.progress[c][i] + d);
        if (finished || d < 6)
            return Pass(b, c, depth);
        return Chance(b, c, 0, depth);
    }

private:
    double Pass(const FastBoard& b, int c, int depth) const {
        if (b.IsFinished(m_me))
            return Value(b);
        int next = (c + 1) % 4;
        for (int k = 0; k < 4 && b.IsFinished(next); ++k)
            next = (next + 1) % 4;
        if (b.IsFinished(next))
            return Value(b);
        return Chance(b, next, 0, depth);
    }

    // Expected value before colour c's throw, with `tries` throws already made in its turn.
    double Chance(const FastBoard& b, int c, int tries, int depth) const {
        // Past its share of nodes a candidate's remaining boards are valued as they stand.
        if (++m_nodes > m_budget || depth == 0)
            return Value(b);
        double sum = 0.0;
        // Throws that change nothing before the horizon share one valuation of the board.
        double unchanged = 0.0;
        bool valued = false;
        const auto asItStands = [&] {
            if (!valued)
                unchanged = Value(b);
            valued = true;
            return unchanged;
        };
        for (int d = 1; d <= 6; ++d) {
            const unsigned movable = b.Movable(c, d);
            switch (ClassifyThrow(b, c, d, tries + 1, movable)) {
            case ThrowKind::kAgain:
                sum += depth == 1 ? asItStands() : Chance(b, c, tries + 1, depth - 1);
                break;
            case ThrowKind::kPass:
                sum += depth == 1 ? asItStands() : Pass(b, c, depth - 1);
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

    double Value(const FastBoard& b) const { return StrongValue(b, m_me, m_options); }

    int m_me;
    const StrongPlayerOptions& m_options;
    long m_budget;
    mutable long m_nodes = 0;
};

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
    int best = -1;
    double bestValue = 0.0;
    for (unsigned m = movable; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        // Each candidate has its share of nodes, so the time of a decision is bounded.
        const CSearch search(c, options, options.nodeBudget / kBitCount[movable]);
        const double value = search.AfterMove(b, c, i, d, options.depth);
        if (best < 0 || value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

} // namespace tavo
