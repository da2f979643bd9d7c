// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board laid out for speed: each piece as its progress along its own path, an occupancy table
// of the track and bit masks per colour. Plays exactly as CGame does; the cells are derived from it.
#pragma once

#include "game/board.h"
#include "game/cells.h"

#include <array>
#include <bit>
#include <cstdint>

namespace tavo {

// Set bits of a value below 64; the baseline instruction set has no population count.
inline constexpr std::array<std::uint8_t, 64> kBitCount = [] {
    std::array<std::uint8_t, 64> n{};
    for (int v = 1; v < 64; ++v)
        n[v] = static_cast<std::uint8_t>(n[v >> 1] + (v & 1));
    return n;
}();

struct FastBoard {
    // 0 in the house, 1..40 on the track, 41..44 in the goal row.
    std::array<std::array<std::uint8_t, 4>, 4> progress{};
    // By track field - 1: 0 empty, else 1 + 4 * colour + piece. A field never holds two pieces.
    std::array<std::uint8_t, 40> occupant{};
    // Bit r set when a piece of the colour stands at progress r (1..44).
    std::array<std::uint64_t, 4> mask{};
    std::array<std::uint8_t, 4> inHouse{4, 4, 4, 4};
    std::array<std::uint8_t, 4> inGoal{};
    std::uint8_t finished = 0; // bit per colour

    static constexpr int FieldIndex(int c, int r) {
        const int v = 10 * c + r - 1;
        return v >= 40 ? v - 40 : v;
    }
    // Progress of track field index f (0..39) for colour c.
    static constexpr int ProgressOf(int c, int f) {
        const int v = f - 10 * c;
        return (v < 0 ? v + 40 : v) + 1;
    }

    bool IsFinished(int c) const { return finished >> c & 1; }
    bool AllFinished() const { return finished == 0xF; }

    // The sixteen piece cells of this board (finished colours hold their marker).
    void ToCells(CCellStore& cells) const;
    // From the sixteen piece cells; the die cells are not read.
    static FastBoard FromCells(const CCellStore& cells);

    // Bit r set for each progress r from which a piece of c may move by d: a target within the
    // goal row and no own piece on it. Bit 0 of the mask is never set, so pieces in the house never move.
    std::uint64_t MovableFrom(int c, int d) const {
        const std::uint64_t own = mask[c];
        return own & ~(own >> d) & ((std::uint64_t{1} << (45 - d)) - 1);
    }
    // Bit i set for each piece that may move by d.
    unsigned Movable(int c, int d) const { return PiecesAt(c, MovableFrom(c, d)); }
    // Bit i set for each piece of c whose progress has its bit set in `from`.
    unsigned PiecesAt(int c, std::uint64_t from) const {
        const auto& r = progress[c];
        return static_cast<unsigned>((from >> r[0] & 1) | (from >> r[1] & 1) << 1 | (from >> r[2] & 1) << 2 |
                                     (from >> r[3] & 1) << 3);
    }
    // Every piece in the house or parked at the end of the goal row for good: nothing on the track,
    // and the goal row holds nothing, the innermost field, or the innermost two or three.
    bool AllStuck(int c) const {
        const std::uint64_t own = mask[c];
        return ((own & 0x1FFFFFFFFFEull) == 0) & (0x5101u >> (own >> 41 & 0xF) & 1);
    }
    // The first piece in the house, or -1.
    int FirstInHouse(int c) const {
        const auto& r = progress[c];
        const unsigned home = (r[0] == 0) | (r[1] == 0) << 1 | (r[2] == 0) << 2 | (r[3] == 0) << 3 | 1u << 4;
        const int i = std::countr_zero(home);
        return i == 4 ? -1 : i;
    }
    bool StartHoldsOwn(int c) const { return mask[c] >> 1 & 1; }

    // Moves piece i of colour c to progress t (1..44), capturing a foreign piece there.
    // True when the colour has just brought its last piece into the goal row.
    bool MoveTo(int c, int i, int t) {
        const int r = progress[c][i];
        if (r == 0)
            --inHouse[c];
        else if (r <= 40)
            occupant[FieldIndex(c, r)] = 0;
        mask[c] = (mask[c] & ~(std::uint64_t{1} << r)) | std::uint64_t{1} << t;
        progress[c][i] = static_cast<std::uint8_t>(t);
        if (t <= 40) {
            std::uint8_t& cell = occupant[FieldIndex(c, t)];
            if (cell != 0)
                Capture(cell - 1);
            cell = static_cast<std::uint8_t>(1 + 4 * c + i);
            return false;
        }
        if (r > 40)
            return false; // deeper in the goal row
        if (++inGoal[c] == 4) {
            finished |= static_cast<std::uint8_t>(1u << c);
            return true;
        }
        return false;
    }

    // Opponents' pieces that could land on track field index f with their next throw, plus their
    // start fields while they have a piece at home, as the standard player counts them for mover c.
    int Threat(int c, int f) const {
        int n = 0;
        for (int x = 0; x < 4; ++x) {
            if (x == c)
                continue;
            const int rq = ProgressOf(x, f);
            // A six must bring a piece out of the house; a piece never passes its own goal entry.
            const int reach = inHouse[x] ? 5 : 6;
            const int low = rq > reach ? rq - reach : 0;
            n += kBitCount[(mask[x] >> low) & ((1u << (rq - low)) - 1)];
            if (rq == 1 && inHouse[x])
                ++n;
        }
        return n;
    }

private:
    void Capture(int who) {
        const int k = who >> 2, m = who & 3;
        mask[k] &= ~(std::uint64_t{1} << progress[k][m]);
        progress[k][m] = 0;
        ++inHouse[k];
    }
};

// The standard computer player's choice for colour c with die d among the pieces in `movable`
// (Movable(c, d), at least one): a piece index 0..3. The same choice CMoveEvaluator makes.
int StandardPick(const FastBoard& board, int c, int d, unsigned movable);

// A throw's outcome as the turn flow decides it.
enum class ThrowKind : std::uint8_t {
    kAgain,  // no move; the colour throws again
    kPass,   // no move; the turn passes
    kLeave,  // a six brought a piece out of the house; the colour throws again
    kChoose, // a piece must be chosen among the movable ones
};

// What a throw of d by colour c after `tries` throws (counting this one) allows; `movable` is
// Movable(c, d) or MovableFrom(c, d), only whether it is 0 counts.
template <typename Bits> ThrowKind ClassifyThrow(const FastBoard& b, int c, int d, int tries, Bits movable) {
    const bool pass = b.AllStuck(c) ? tries == 3 && d != 6 : movable == 0 && d < 6;
    if (pass)
        return ThrowKind::kPass;
    // One branch for the three tests: the die makes each of them unforeseeable.
    if (int(d == 6) & int(b.inHouse[c] != 0) & int(!b.StartHoldsOwn(c)))
        return ThrowKind::kLeave;
    return movable != 0 ? ThrowKind::kChoose : ThrowKind::kAgain;
}

} // namespace tavo
