// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The levels' players behind one call, and the suggested move on the cells.
#include "game/levels.h"

#include "game/board.h"
#include "game/racetable.h"

namespace tavo {

namespace {

int Pick(Strength level, const FastBoard& b, int c, int d, unsigned movable,
         const StrongPlayerOptions& strong, const MasterPlayerOptions& master) {
    switch (level) {
    case Strength::kEasy:
        return EasyPick(b, c, d, movable);
    case Strength::kStrong:
        return StrongPick(b, c, d, movable, strong);
    case Strength::kMaster:
        return MasterPick(b, c, d, movable, master);
    case Strength::kStandard:
        break;
    }
    // The standard level leaves the switch by its break and lands here, as would a value outside
    // the four names, so every path returns a pick.
    return StandardPick(b, c, d, movable);
}

} // namespace

void PrepareLevel(Strength level) {
    if (level == Strength::kMaster)
        CRaceTable::Get();
}

int LevelPick(Strength level, const FastBoard& b, int c, int d, unsigned movable) {
    // The empty braces are default options: a master asked this way looks 4 throws ahead and runs
    // 200 playouts per candidate.
    return Pick(level, b, c, d, movable, {}, {});
}

int LevelChooser::operator()(const FastBoard& b, int c, int d, unsigned movable) const {
    // Only the level differs by colour; two colours at the same level share one set of options.
    return Pick(level[c], b, c, d, movable, strong, master);
}

std::optional<SuggestedMove> SuggestMove(const CCellStore& cells, int colour) {
    const int d = cells.Die(colour);
    if (d < 1 || d > 6)
        return std::nullopt;
    const FastBoard b = FastBoard::FromCells(cells);
    const unsigned movable = b.Movable(colour, d);
    // This must come before the pick: MasterPick answers -1 for an empty set, and that would go on
    // as a piece index.
    if (movable == 0)
        return std::nullopt;
    const int piece = LevelPick(kBestStrength, b, colour, d, movable);
    // Relies on FromCells numbering a colour's pieces as the cells do, since the index picked on
    // the board is used on the cells.
    const int from = cells.Piece(colour, piece);
    const auto to = Advance(colour, from, d);
    if (!to)
        return std::nullopt;
    return SuggestedMove{piece, from, *to};
}

} // namespace tavo
