// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How many turns a colour alone on the board still needs to fill its goal row, for every way its
// four pieces may stand: the rules' race without rivals, played as well as it can be, worked out
// once on first use. The master player's valuation is built on it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace tavo {

class CRaceTable {
public:
    // Ways four pieces may stand: up to four distinct fields of progress 1..44, the rest at home.
    static constexpr int kStates = 1 + 44 + 946 + 13244 + 135751;

    // The table, worked out by the first caller (some milliseconds); safe from any thread.
    static const CRaceTable& Get();

    // The index of the pieces whose progress bits (1..44, as FastBoard::mask) are `mask`.
    static int Index(std::uint64_t mask) {
        int index = 0;
        int k = 0;
        for (std::uint64_t m = mask; m != 0; m &= m - 1)
            index += kChoose[std::countr_zero(m) - 1][++k];
        return index + kOffset[k];
    }

    // Expected turns from the start of a turn until the goal row is full, this turn counted; 0 for
    // a full goal row. Each turn is the rules' throws until the turn passes.
    float Turns(std::uint64_t mask) const { return m_turns[Index(mask)]; }

private:
    CRaceTable();

    // kChoose[n][k]: n choose k for n 0..43, k 0..4.
    static constexpr auto kChoose = [] {
        std::array<std::array<int, 5>, 44> c{};
        for (int n = 0; n < 44; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= 4; ++k)
                c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
        return c;
    }();
    // First index of the states with k pieces out of the house.
    static constexpr std::array<int, 5> kOffset{0, 1, 1 + 44, 1 + 44 + 946, 1 + 44 + 946 + 13244};

    std::vector<float> m_turns;
};

} // namespace tavo
