// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The strong computer player: looks ahead over the next throws of every colour, expecting the
// others to play as the standard player does, and values the boards it reaches.
#pragma once

#include "game/fastboard.h"

namespace tavo {

struct StrongPlayerOptions {
    // Throws looked at after the move being chosen, whoever makes them.
    int depth = 4;
    // Boards looked at per decision at most, shared by the candidates; bounds the time of one.
    long nodeBudget = 30000;
    // The valuation: what a piece in the house owes beside the way to its goal field (less than
    // nothing: a piece at home cannot be sent back), how much the leading opponent weighs against
    // the mean of the opponents, and the chance of capture per chasing piece.
    double houseCost = -8.0;
    double leaderWeight = 0.3;
    double riskScale = 0.1;
};

// The strong player's choice for colour c with die d among the pieces in `movable` (Movable(c, d),
// at least one; -1 without): a piece index 0..3. No randomness: the same board and die give the
// same choice.
int StrongPick(const FastBoard& board, int c, int d, unsigned movable,
               const StrongPlayerOptions& options = {});

// The value of a board for colour c as the strong player sees it; higher is better.
double StrongValue(const FastBoard& board, int c, const StrongPlayerOptions& options = {});

} // namespace tavo
