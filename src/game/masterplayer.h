// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The master computer player: values each move twice, by an expectimax over the next throws as the
// strong player's and by playouts of the next rounds on throws shared by the candidates, both on
// boards valued by each colour's chance to finish first, a formula learned from simulated games.
#pragma once

#include "game/fastboard.h"
#include "game/mastervalue.h"

namespace tavo {

struct MasterPlayerOptions {
    // Throws looked at after the move being chosen, whoever makes them; each candidate within its
    // share of `nodeBudget` boards, as the strong player does.
    int depth = 4;
    long nodeBudget = 30000;
    // Playouts per candidate, on the same throws for each, and the throws of one; in them the
    // others move as the standard player does, the master to the board it values most, or with
    // `playoutLook` throws of expectimax (each throw of it multiplies a playout's time about tenfold).
    int playouts = 200;
    int playoutThrows = 24;
    int playoutLook = 0;
    // A move's value: this share of the search's, the rest the mean of its playouts.
    double searchWeight = 0.5;
    // Candidates whose searched chance to win lies more than this below the best one's are not
    // played out, nor chosen: the playouts go to the close ones. Negative: every one is played out.
    double playoutMargin = -1.0;
    // The valuation's weights; the learned ones of the source unless set.
    const MasterWeights* weights = &kMasterWeights;
};

// The master player's choice for colour c with die d among the pieces in `movable` (Movable(c, d);
// -1 without): a piece index 0..3. No randomness: the same board and die give the same choice.
int MasterPick(const FastBoard& board, int c, int d, unsigned movable,
               const MasterPlayerOptions& options = {});

} // namespace tavo
