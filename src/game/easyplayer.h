// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gentle computer player, for children to beat: it walks its pieces on and home as a beginner
// does, without looking at who could hit them, and notices a capture only now and then.
#pragma once

#include "game/fastboard.h"

namespace tavo {

// The gentle player's choice for colour c with die d among the pieces in `movable` (Movable(c, d);
// -1 without): a piece index 0..3. Whether it notices a capture depends on the position alone, so
// the same board and die give the same choice.
int EasyPick(const FastBoard& board, int c, int d, unsigned movable);

} // namespace tavo
