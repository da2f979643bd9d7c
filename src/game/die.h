// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die: one pseudo-random generator per game, seeded once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace tavo {

// A source of die faces 1..6; tests script one, games use CRandomDie.
using DieSource = std::function<int()>;

// Where a CRandomDie stands: its seed and the faces drawn since. Two words say it all, so a saved
// game keeps its die without the generator's whole state.
struct DieState {
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    friend bool operator==(const DieState&, const DieState&) = default;
};

class CRandomDie {
public:
    // A die is taken up again by drawing its faces anew; beyond this many it seeds itself afresh
    // (from its own faces, so still the same sequence for the same seed), which bounds that replay.
    static constexpr std::uint64_t kMaxDraws = 1'000'000;

    // Seeded from the system's entropy source.
    CRandomDie();
    // Seeded for replayable games and simulations.
    explicit CRandomDie(std::uint64_t seed) : m_engine(seed), m_state{seed, 0} {}
    // The die as it stood; nullopt for a state no die reaches (more draws than kMaxDraws).
    static std::optional<CRandomDie> FromState(DieState state);

    int operator()();
    DieState State() const { return m_state; }

private:
    std::mt19937_64 m_engine;
    std::uniform_int_distribution<int> m_face{1, 6};
    DieState m_state;
};

} // namespace tavo
