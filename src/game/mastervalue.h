// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The master player's valuation: each colour's chance to finish first, a formula whose weights were
// learned by tavo-learn from games of one master player against three standard ones.
#pragma once

#include "game/fastboard.h"

#include <array>

namespace tavo {

inline constexpr int kValueFeatures = 12;
using ValueFeatures = std::array<double, kValueFeatures>;

// What the formula knows of colour x on board b while colour `toMove` is about to throw: the way
// its pieces still owe, its pieces at home, what its chased pieces stand to lose, each also scaled
// by how much of the game is left, whether its own piece blocks its start, its place in the turn
// order, and the turns it would still need alone on the board (CRaceTable), also scaled. A piece
// is chased by each rival that could land on it. No colour may have finished.
std::array<ValueFeatures, 4> MasterFeatures(const FastBoard& b, int toMove);

// The learned weights of the features: for the colour that plays the master player, and for its
// rivals, who play the standard player.
struct MasterWeights {
    ValueFeatures own;
    ValueFeatures rival;
};
extern const MasterWeights kMasterWeights;

// The chance that colour `me` finishes first, by the formula with `weights`: 1 when it has, 0 when
// another colour has.
double MasterValue(const FastBoard& b, int me, int toMove, const MasterWeights& weights = kMasterWeights);

} // namespace tavo
