// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Seeding of the die, and taking a die up again where it stood.
#include "game/die.h"

#include <optional>

namespace tavo {

namespace {

std::uint64_t EntropySeed() {
    std::random_device entropy;
    return std::uint64_t{entropy()} << 32 | entropy();
}

} // namespace

CRandomDie::CRandomDie() : CRandomDie(EntropySeed()) {}

int CRandomDie::operator()() {
    if (m_state.draws == kMaxDraws) {
        const std::uint64_t seed = m_engine();
        m_engine.seed(seed);
        m_state = {seed, 0};
    }
    ++m_state.draws;
    return m_face(m_engine);
}

std::optional<CRandomDie> CRandomDie::FromState(DieState state) {
    if (state.draws > kMaxDraws)
        return std::nullopt;
    CRandomDie die(state.seed);
    // The distribution keeps nothing between faces, so the same faces take the engine to the same place.
    for (std::uint64_t n = 0; n < state.draws; ++n)
        die();
    return die;
}

} // namespace tavo
