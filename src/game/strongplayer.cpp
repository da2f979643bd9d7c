// Expectimax over the coming throws with the standard player for the others and a race valuation.
#include "game/strongplayer.h"

#include <algorithm>
#include <limits>

namespace tavo {

namespace {

// Progress a piece in the house still owes beyond the track: the six it waits for, roughly.
constexpr double kHouseCost = 8.0;
constexpr double kFinishedValue = 1000.0;
// How much the leading opponent weighs against the mean of the opponents.
constexpr double kLeaderWeight = 0.6;

// Expected progress colour x still needs to bring all its pieces into the goal row.
double RemainingWork(const FastBoard& b, int x) {
    if (b.IsFinished(x))
        return 0.0;
    double work = 0.0;
    for (int i = 0; i < 4; ++i) {
        const int r = b.progress[x][i];
        if (r == 0) {
            work += 41.0 + kHouseCost;
        } else if (r <= 40) {
            // A chased piece may go home before it moves again.
            const int chasers = b.Threat(x, FastBoard::FieldIndex(x, r));
            const double risk = std::min(1.0, chasers / 6.0);
            work += 41.0 - r + risk * (r + kHouseCost);
        } else {
            // Deep in the goal row leaves the entry free for the others.
            work -= 0.05 * (r - 41);
        }
    }
    return work;
}

class CSearch {
public:
    CSearch(int me, const StrongPlayerOptions& options) : m_me(me), m_options(options) {}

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
        if (depth == 0)
            return Value(b);
        double sum = 0.0;
        for (int d = 1; d <= 6; ++d) {
            const unsigned movable = b.Movable(c, d);
            switch (ClassifyThrow(b, c, d, tries + 1, movable)) {
            case ThrowKind::kAgain:
                sum += Chance(b, c, tries + 1, depth - 1);
                break;
            case ThrowKind::kPass:
                sum += Pass(b, c, depth - 1);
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

    double Value(const FastBoard& b) const { return StrongValue(b, m_me); }

    int m_me;
    const StrongPlayerOptions& m_options;
};

} // namespace

double StrongValue(const FastBoard& b, int me) {
    if (b.IsFinished(me))
        return kFinishedValue;
    double leader = std::numeric_limits<double>::infinity();
    double sum = 0.0;
    int others = 0;
    for (int x = 0; x < 4; ++x) {
        if (x == me)
            continue;
        const double w = RemainingWork(b, x);
        leader = std::min(leader, w);
        sum += w;
        ++others;
    }
    return -RemainingWork(b, me) + kLeaderWeight * leader + (1.0 - kLeaderWeight) * sum / others;
}

int StrongPick(const FastBoard& b, int c, int d, unsigned movable, const StrongPlayerOptions& options) {
    if (kBitCount[movable] <= 1)
        return std::countr_zero(movable);
    const CSearch search(c, options);
    int best = -1;
    double bestValue = 0.0;
    for (unsigned m = movable; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        const double value = search.AfterMove(b, c, i, d, options.depth);
        if (best < 0 || value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

} // namespace tavo
