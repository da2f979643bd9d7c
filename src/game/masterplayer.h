// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The master computer player: plays each candidate move out to the first finish many times with
// the fast engine, everybody moving as the standard player does, and takes the move that wins most.
#pragma once

#include "game/fastboard.h"

namespace tavo {

struct MasterPlayerOptions {
    // Games played out after each candidate move; the same dice for every candidate.
    int playouts = 256;
    // Throws of one playout at most; a game has never come near it.
    int maxThrows = 4000;
};

// The master player's choice for colour c with die d among the pieces in `movable` (Movable(c, d);
// -1 without): a piece index 0..3. Its dice are drawn from the position itself, so the same board
// and die give the same choice.
int MasterPick(const FastBoard& board, int c, int d, unsigned movable,
               const MasterPlayerOptions& options = {});

} // namespace tavo
