// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The master computer player: looks as far ahead as the strong one, further where the moves come
// out close, and values the boards it reaches by each colour's chance to finish first, a formula
// learned from simulated games.
#pragma once

#include "game/fastboard.h"

namespace tavo {

struct MasterPlayerOptions {
    // Throws looked at after the move being chosen, whoever makes them, in every position; each
    // candidate within its share of the budget, as the strong player does.
    int depth = 4;
    long nodeBudget = 30000;
    // Then one throw deeper at a time, up to `maxDepth`, for the candidates whose chance to win is
    // within `closeness` of the best one's, as long as the next search is expected to fit in what
    // is left of `deepBudget` boards; the deepest search decides. Bounds the time of a decision.
    int maxDepth = 7;
    long deepBudget = 60000;
    double closeness = 0.01;
};

// The master player's choice for colour c with die d among the pieces in `movable` (Movable(c, d);
// -1 without): a piece index 0..3. No randomness: the same board and die give the same choice.
int MasterPick(const FastBoard& board, int c, int d, unsigned movable,
               const MasterPlayerOptions& options = {});

} // namespace tavo
