// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The race alone by dynamic programming: every move takes the pieces further, so each way the
// pieces stand depends only on ways further on, and on itself through the throws that change
// nothing, which are solved for directly.
#include "game/racetable.h"

#include "game/fastboard.h"

namespace tavo {

namespace {

// The expected passes of the turn still to come from the start of a turn.
struct Moments {
    double passes = 0.0;
};

class CSolver {
public:
    CSolver() : m_memo(CRaceTable::kStates), m_done(CRaceTable::kStates, 0) {}

    Moments Solve(std::uint64_t mask) {
        const int index = CRaceTable::Index(mask);
        if (m_done[index])
            return m_memo[index];
        FastBoard b;
        int piece = 0;
        for (std::uint64_t m = mask; m != 0; m &= m - 1)
            b.MoveTo(0, piece++, std::countr_zero(m));
        Moments result;
        if (b.inGoal[0] == 4) {
            // Nothing left to do.
        } else if (b.AllStuck(0)) {
            // Three throws a turn for a six, which brings a piece out and throws again.
            const Moments out = Solve(mask | 2);
            const double fail = 125.0 / 216.0, p = 1.0 - fail;
            result.passes = out.passes + fail / p;
        } else {
            int same = 0, passes = 0;
            double sumPasses = 0.0;
            for (int d = 1; d <= 6; ++d) {
                const unsigned movable = b.Movable(0, d);
                switch (ClassifyThrow(b, 0, d, 1, movable)) {
                case ThrowKind::kPass:
                    ++passes;
                    ++same;
                    break;
                case ThrowKind::kAgain:
                    ++same;
                    break;
                case ThrowKind::kLeave: {
                    const Moments out = Solve(mask | 2);
                    sumPasses += out.passes;
                    break;
                }
                case ThrowKind::kChoose: {
                    double bestPasses = 0.0;
                    bool any = false;
                    for (unsigned m = movable; m != 0; m &= m - 1) {
                        const int i = std::countr_zero(m);
                        FastBoard next = b;
                        Moments after;
                        double x = 0.0;
                        if (!next.MoveTo(0, i, next.progress[0][i] + d)) {
                            after = Solve(next.mask[0]);
                            x = d < 6 ? 1.0 : 0.0;
                        }
                        const double n = x + after.passes;
                        if (!any || n < bestPasses) {
                            any = true;
                            bestPasses = n;
                        }
                    }
                    sumPasses += bestPasses;
                    break;
                }
                }
            }
            // A throw that changes nothing leaves the same pieces, after a pass or in the same turn.
            const double rest = 6.0 - same;
            result.passes = (sumPasses + passes) / rest;
        }
        m_memo[index] = result;
        m_done[index] = 1;
        return result;
    }

private:
    std::vector<Moments> m_memo;
    std::vector<std::uint8_t> m_done;
};

} // namespace

CRaceTable::CRaceTable() : m_turns(kStates) {
    CSolver solver;
    // Every state, each reached from its masks: up to four distinct progress bits 1..44.
    const auto visit = [&](std::uint64_t mask) {
        const Moments m = solver.Solve(mask);
        const int index = Index(mask);
        m_turns[index] = static_cast<float>(1.0 + m.passes);
    };
    visit(0);
    for (int a = 1; a <= 44; ++a) {
        visit(std::uint64_t{1} << a);
        for (int b = a + 1; b <= 44; ++b) {
            const std::uint64_t ab = std::uint64_t{1} << a | std::uint64_t{1} << b;
            visit(ab);
            for (int c = b + 1; c <= 44; ++c) {
                const std::uint64_t abc = ab | std::uint64_t{1} << c;
                visit(abc);
                for (int d = c + 1; d <= 44; ++d)
                    visit(abc | std::uint64_t{1} << d);
            }
        }
    }
    // A full goal row is done.
    m_turns[Index(0x1Eull << 40)] = 0.0f;
}

const CRaceTable& CRaceTable::Get() {
    static const CRaceTable table;
    return table;
}

} // namespace tavo
