// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Seeding of the die from the system's entropy source.
#include "game/die.h"

namespace tavo {

CRandomDie::CRandomDie() {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
    m_engine.seed(seed);
}

} // namespace tavo
