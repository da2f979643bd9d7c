// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the status line under the board says: whose turn, what to do, why a click did nothing, who won.
#pragma once

#include "game/board.h"
#include "game/cells.h"
#include "game/gamestate.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tavo {

QString ColourName(int colour);

// The colour whose turn it is, read from the turn flags, the server's remote turn or, on a client,
// the die faces; -1 in the opening, after the game and while nothing tells.
int CurrentColour(const GameState& state, const std::array<int, 4>& faces);

// The pieces of the colour that the die in its cell can move, as the move rules decide.
std::array<bool, 4> MovablePieces(const GameState& state, const CCellStore& cells, int colour);
// The colour has thrown and must now pick one of its pieces.
bool MovePending(const GameState& state, const CCellStore& cells, int colour);

// The instruction for the current state, with the finishers so far.
QString StatusText(const GameState& state, const CCellStore& cells, const std::array<int, 4>& faces,
                   const std::vector<int>& finishOrder);

// The field a click at the point lands on: track fields, goal fields and house slots.
std::optional<int> FieldAt(Point point);
// Why a click on the field moves nothing; empty when it would move a piece or hits no field.
QString RefusalText(const GameState& state, const CCellStore& cells, int field);
// Why a press on the colour's die button throws nothing; empty when it would throw.
QString ThrowRefusalText(const GameState& state, const CCellStore& cells, const std::array<int, 4>& faces,
                         int colour);

// Follows the game from one state to the next: the order of finishing and a note on what just
// happened (a throw that passed the turn, a refused click) until the next change.
class CStatusTracker {
public:
    void Observe(const GameState& state, const CCellStore& cells);
    void SetNote(QString note) { m_note = std::move(note); }
    const QString& Note() const { return m_note; }
    const std::vector<int>& FinishOrder() const { return m_finishOrder; }
    // A game taken up again: its order of finishing, and no note on how it differs from the last one.
    void TakeUp(std::vector<int> order) {
        m_finishOrder = std::move(order);
        m_last.reset();
        m_note.clear();
    }

private:
    struct Snapshot {
        std::array<int, 20> cells{};
        std::array<bool, 4> turn{};
        std::array<bool, 4> finished{};
        std::array<std::uint16_t, 4> throws{};
        std::uint16_t tries = 0;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot Take(const GameState& state, const CCellStore& cells);

    std::optional<Snapshot> m_last;
    std::vector<int> m_finishOrder;
    QString m_note;
};

} // namespace tavo
