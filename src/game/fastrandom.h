// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A small seedable generator for simulations and the computer's look-ahead: wyrand, one addition
// and one wide multiplication a number. The die a person throws stays CRandomDie.
#pragma once

#include <cstdint>

namespace tavo {

class CWyRand {
public:
    explicit CWyRand(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        __extension__ using Wide = unsigned __int128;
        m_state += 0xA0761D6478BD642Full;
        const Wide t = Wide{m_state} * (m_state ^ 0xE7037ED1A0B428DBull);
        return static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t);
    }

    // A die face 1..6: the high word of the number times six, the rare low products that would
    // favour some faces drawn again, so every face is equally likely.
    int operator()() { return Below(6) + 1; }

    // 0 .. n-1, every value equally likely (n at least 1).
    int Below(std::uint32_t n) {
        __extension__ using Wide = unsigned __int128;
        Wide product = Wide{Next()} * n;
        auto low = static_cast<std::uint64_t>(product);
        if (low < n) {
            const std::uint64_t threshold = (0 - std::uint64_t{n}) % n;
            while (low < threshold) {
                product = Wide{Next()} * n;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<int>(product >> 64);
    }

private:
    std::uint64_t m_state;
};

} // namespace tavo
