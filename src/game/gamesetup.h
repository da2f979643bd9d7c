// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a game into a position directly: for tests, benchmarks and tools that start from one.
#pragma once

#include "game/game.h"

namespace tavo {

// The program never uses it: it changes a game only through the game's operations.
class CGameSetup {
public:
    static GameState& State(CGame& game) { return game.m_state; }
    static CCellStore& Cells(CGame& game) { return game.m_cells; }
};

} // namespace tavo
