// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the fast board and the cells, and the standard player's rules on the fast board.
#include "game/fastboard.h"

#include <algorithm>

namespace tavo {

namespace {

// The value the standard player's record gives a progress: the field in the mover's frame, the
// goal row as 410..440.
constexpr int FrameValue(int r) {
    return r <= 40 ? r : 10 * r;
}

} // namespace

void FastBoard::ToCells(CCellStore& cells) const {
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 4; ++i) {
            const int r = progress[c][i];
            int v = 0;
            if (IsFinished(c))
                v = FinishedMarker(c);
            else if (r >= 1 && r <= 40)
                v = FieldIndex(c, r) + 1;
            else if (r > 40)
                v = GoalField(c, r - 40);
            cells.SetPiece(c, i, v);
        }
    }
}

FastBoard FastBoard::FromCells(const CCellStore& cells) {
    FastBoard b;
    for (int c = 0; c < 4; ++c) {
        if (cells.Piece(c, 0) == FinishedMarker(c)) {
            for (int i = 0; i < 4; ++i)
                b.MoveTo(c, i, 41 + i);
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            const auto r = Progress(c, cells.Piece(c, i));
            // A value no piece of the colour can hold, or a field already taken, counts as home.
            if (!r || (b.mask[c] >> *r & 1) || (*r <= 40 && b.occupant[FieldIndex(c, *r)] != 0))
                continue;
            b.MoveTo(c, i, *r);
        }
    }
    return b;
}

int StandardPick(const FastBoard& b, int c, int d, unsigned movable) {
    if (kBitCount[movable] == 1)
        return std::countr_zero(movable);

    // The three opponents in turn order after c, their pieces' progress shifted up by 8 so that
    // a window below progress 1 reads empty bits; their reach is five while a six must open their
    // house, and their start field counts as threatened then. Field p of c is progress p - 10(k+1)
    // of opponent k, 40 more at and below its own last field: added without a branch, which the
    // processor could not foresee.
    std::array<std::uint64_t, 3> shifted{};
    std::array<int, 3> offset{};
    std::array<unsigned, 3> window{};
    std::uint64_t starts = 0;
    for (int k = 0; k < 3; ++k) {
        const int x = (c + k + 1) & 3;
        const int home = b.inHouse[x] != 0;
        shifted[k] = b.mask[x] << 8;
        offset[k] = 8 - (6 - home);
        window[k] = (1u << (6 - home)) - 1;
        starts |= std::uint64_t{static_cast<unsigned>(home)} << (10 * k + 11);
    }
    // Threat on the track field at progress p (1..40) of c, as Threat(c, field) counts it.
    const auto threatOf = [&](int k, int p) {
        const int rel = p - 10 * (k + 1);
        const int at = rel + offset[k] + ((rel - 1) >> 31 & 40);
        return kBitCount[(shifted[k] >> at) & window[k]];
    };
    const auto threat = [&](int p) {
        return threatOf(0, p) + threatOf(1, p) + threatOf(2, p) + static_cast<int>(starts >> p & 1);
    };

    // Each rule in turn names the best of its eligible pieces, so a piece ranks by the first rule
    // it is eligible for, then by that rule's key, then by the rule's tie order; the highest rank wins.
    constexpr std::int64_t kRule = std::int64_t{1} << 40;
    std::int64_t bestRank = -1;
    int pick = -1;
    for (unsigned m = movable; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        const int r = b.progress[c][i];
        const int t = r + d;
        const int tv = FrameValue(t);
        const int now = r <= 40 ? threat(r) : 0;
        const int gain = now - (t <= 40 ? threat(t) : 0);
        const int lowFirst = 3 - i;
        std::int64_t rank;
        int who = 0;
        if (r <= 40 && t > 40 && now <= 6) {
            // Into the goal row: by current threat, then by target.
            rank = 7 * kRule + (now * 1024 + tv) * 4 + lowFirst;
        } else if (t <= 40 && (who = b.occupant[FastBoard::FieldIndex(c, t)]) != 0 &&
                   b.progress[(who - 1) >> 2][(who - 1) & 3] > 20 && b.inGoal[(who - 1) >> 2] == 3) {
            // The last track piece of an opponent whose other three are home, past half way.
            rank = 6 * kRule + lowFirst;
        } else if (t <= 40 && gain <= 6 && gain >= (t >= 26 ? 0 : t >= 21 ? 1 : t >= 11 ? 2 : 3)) {
            // Escape: by target, then gain; the least gain grows towards the own start.
            rank = 5 * kRule + (t * 16 + gain) * 4 + lowFirst;
        } else if (r == 1 && b.inHouse[c] != 0) {
            rank = 4 * kRule + lowFirst;
        } else if (r > 40) {
            rank = 3 * kRule + tv * 4 + lowFirst;
        } else if (gain >= 1 && gain <= 6 && t >= 11 && t <= 40) {
            rank = 2 * kRule + (gain * 64 + t) * 4 + lowFirst;
        } else {
            // By score; equal scores to the higher index.
            const int score = (2 * gain + 1) * tv;
            rank = kRule + (std::int64_t{score} + (1 << 20)) * 4 + i;
        }
        // Every rank is positive. Which piece wins cannot be foreseen, so it is taken without a branch.
        const int better = -static_cast<int>(rank > bestRank);
        pick ^= (pick ^ i) & better;
        bestRank = std::max(rank, bestRank);
    }
    return pick;
}

} // namespace tavo
