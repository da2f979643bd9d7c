// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Home first, a capture when it catches the eye, the start field cleared, else any piece as the
// position falls.
#include "game/easyplayer.h"

namespace tavo {

namespace {

std::uint32_t PositionHash(const FastBoard& b, int c, int d) {
    std::uint32_t h = 2166136261u ^ static_cast<std::uint32_t>(8 * c + d);
    for (const auto& pieces : b.progress)
        for (const std::uint8_t r : pieces)
            h = (h ^ r) * 16777619u;
    return h;
}

// One position in three lets the gentle player see a capture it could make.
bool SeesCapture(const FastBoard& b, int c, int d) {
    return (PositionHash(b, c, d) >> 16) % 3 == 0;
}

} // namespace

int EasyPick(const FastBoard& b, int c, int d, unsigned movable) {
    if (movable == 0)
        return -1;
    if (kBitCount[movable] == 1)
        return std::countr_zero(movable);
    const auto& r = b.progress[c];
    // Into the goal row, or deeper in it, the one that gets furthest.
    int best = -1;
    for (unsigned m = movable; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        if (r[i] + d > 40 && (best < 0 || r[i] > r[best]))
            best = i;
    }
    if (best >= 0)
        return best;
    if (SeesCapture(b, c, d))
        for (unsigned m = movable; m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            const int who = b.occupant[FastBoard::FieldIndex(c, r[i] + d)];
            if (who != 0 && (who - 1) >> 2 != c)
                return i;
        }
    // Off the start field, so that the next six brings another piece out.
    if (b.inHouse[c] != 0 && b.StartHoldsOwn(c))
        for (unsigned m = movable; m != 0; m &= m - 1)
            if (r[std::countr_zero(m)] == 1)
                return std::countr_zero(m);
    // Any piece, as the position falls.
    int k = static_cast<int>(PositionHash(b, c, d) >> 8) % kBitCount[movable];
    for (unsigned m = movable; m != 0; m &= m - 1) {
        if (k-- == 0)
            best = std::countr_zero(m);
    }
    return best;
}

} // namespace tavo
