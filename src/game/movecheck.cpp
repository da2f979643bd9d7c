// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A reported move replayed on the rules: one die, one piece.
#include "game/movecheck.h"

namespace tavo {

std::optional<int> ReportedMovePiece(const OwnPieces& own, int c, int die, bool dieUnused,
                                     const OwnPieces& after) {
    if (!dieUnused || die < 1 || die > 6)
        return std::nullopt;
    // The whole position is compared piece by piece, so a second changed piece or two swapped ones
    // make the report fail. With own {5, 9, 0, 0}, moving piece 0 to 8 matches only {8, 9, 0, 0}.
    const auto movedTo = [&](int piece, int to) {
        OwnPieces expected = own;
        expected[static_cast<std::size_t>(piece)] = to;
        return expected == after;
    };
    // When a six lets a piece leave the house, only that exit counts; the loop below is not tried.
    if (die == 6) {
        if (const auto piece = HouseExitPiece(own, c))
            return movedTo(*piece, StartField(c)) ? piece : std::nullopt;
    }
    for (int i = 0; i < kPiecesPerColour; ++i) {
        const auto to = MoveTarget(own, c, own[static_cast<std::size_t>(i)], die);
        if (to && movedTo(i, *to))
            return i;
    }
    return std::nullopt;
}

bool AllHome(const OwnPieces& own, int c) {
    for (const int v : own)
        if (!IsGoalField(c, v) && v != FinishedMarker(c))
            return false;
    return true;
}

} // namespace tavo
