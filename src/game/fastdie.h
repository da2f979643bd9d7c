// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die of CRandomDie as a plain inline call: the same 64-bit Mersenne Twister and the same
// reduction to 1..6 as the standard library's uniform distribution, so a seed gives the same faces.
#pragma once

#include <array>
#include <cstdint>

namespace tavo {

class CFastDie {
public:
    explicit CFastDie(std::uint64_t seed) {
        m_state[0] = seed;
        for (int i = 1; i < kSize; ++i)
            m_state[i] = 6364136223846793005ull * (m_state[i - 1] ^ (m_state[i - 1] >> 62)) +
                         static_cast<std::uint64_t>(i);
        m_index = kSize;
    }

    int operator()() {
        // Multiply-and-shift; the rare low products below the threshold are drawn again.
        __extension__ using Wide = unsigned __int128;
        Wide product = Wide{Next()} * 6;
        auto low = static_cast<std::uint64_t>(product);
        if (low < 6) {
            constexpr std::uint64_t kThreshold = (0 - std::uint64_t{6}) % 6;
            while (low < kThreshold) {
                product = Wide{Next()} * 6;
                low = static_cast<std::uint64_t>(product);
            }
        }
        return static_cast<int>(product >> 64) + 1;
    }

private:
    static constexpr int kSize = 312;
    static constexpr int kShift = 156;
    static constexpr std::uint64_t kUpper = ~0ull << 31;
    static constexpr std::uint64_t kLower = ~kUpper;
    static constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ull;

    // Twists each word just before it is read: in order this gives the words the whole-block twist
    // gives, and a short game never twists the words it does not read.
    std::uint64_t Next() {
        if (m_index == kSize)
            m_index = 0;
        const int i = m_index++;
        const std::uint64_t y0 = (m_state[i] & kUpper) | (m_state[i + 1 == kSize ? 0 : i + 1] & kLower);
        std::uint64_t y = m_state[i] = m_state[i < kSize - kShift ? i + kShift : i + kShift - kSize] ^
                                       (y0 >> 1) ^ ((y0 & 1) ? kMatrix : 0);
        y ^= (y >> 29) & 0x5555555555555555ull;
        y ^= (y << 17) & 0x71D67FFFEDA60000ull;
        y ^= (y << 37) & 0xFFF7EEE000000000ull;
        return y ^ (y >> 43);
    }

    std::array<std::uint64_t, kSize> m_state{};
    int m_index = kSize;
};

} // namespace tavo
