// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a move that another copy reports against the rules, for a server that must not trust it.
#pragma once

#include "game/board.h"

#include <optional>

namespace tavo {

// The piece that moved when `after` is the position of exactly one move the rules allow colour c
// from `own` with `die`: the house exit whenever a six allows it (the throw makes it), else one
// piece moved by the die. nullopt for anything else, or when the die was used (`dieUnused` false).
std::optional<int> ReportedMovePiece(const OwnPieces& own, int c, int die, bool dieUnused,
                                     const OwnPieces& after);

// Whether every piece stands in the goal row (or carries the finished marker).
bool AllHome(const OwnPieces& own, int c);

} // namespace tavo
