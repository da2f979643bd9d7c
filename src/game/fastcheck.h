// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Comparison of the fast form with CGame: the check that both play the same games.
#pragma once

#include "game/fastgame.h"
#include "game/game.h"

#include <cstdint>
#include <string>

namespace tavo {

// Empty when the cells, tries, turn and finished flags of both are equal; else the first difference.
std::string FastGameDifference(const CFastGame& fast, const CGame& game);

// Plays the seeded four-computer game opened by `openingColour` in both forms, comparing them after
// every throw and at the end; empty when they agree throughout.
std::string SeededGameDifference(std::uint64_t seed, int openingColour);

} // namespace tavo
