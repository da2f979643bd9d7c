// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die: one pseudo-random generator per game, seeded once.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace tavo {

// A source of die faces 1..6; tests script one, games use CRandomDie.
using DieSource = std::function<int()>;

class CRandomDie {
public:
    // Seeded from the system's entropy source.
    CRandomDie();
    // Seeded for replayable games and simulations.
    explicit CRandomDie(std::uint64_t seed) : m_engine(seed) {}

    int operator()() { return m_face(m_engine); }

private:
    std::mt19937_64 m_engine;
    std::uniform_int_distribution<int> m_face{1, 6};
};

} // namespace tavo
