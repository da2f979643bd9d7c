// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The twenty board cells, keyed by their control numbers.
#pragma once

#include "game/controlids.h"

#include <array>
#include <cassert>

namespace tavo {

// Sixteen piece cells and four die cells; the only copy of the board.
class CCellStore {
public:
    static constexpr bool IsCell(int id) {
        return (id >= ctl::kFirstPieceCell && id <= ctl::kLastPieceCell) ||
               (id >= ctl::kFirstDieCell && id <= ctl::kLastDieCell);
    }
    int Get(int id) const { return m_values[Index(id)]; }
    void Set(int id, int value) { m_values[Index(id)] = value; }

    // Shortcuts for g_pieceCellId[4 * colour + piece] and g_dieCellId[colour].
    int Piece(int colour, int piece) const { return m_values[4 * colour + piece]; }
    void SetPiece(int colour, int piece, int value) { m_values[4 * colour + piece] = value; }
    int Die(int colour) const { return m_values[16 + colour]; }
    void SetDie(int colour, int value) { m_values[16 + colour] = value; }
    void Clear() { m_values.fill(0); }
    friend bool operator==(const CCellStore&, const CCellStore&) = default;

private:
    static constexpr int Index(int id) {
        assert(IsCell(id));
        return id >= ctl::kFirstDieCell ? 16 + id - ctl::kFirstDieCell : id - ctl::kFirstPieceCell;
    }
    std::array<int, 20> m_values{};
};

} // namespace tavo
