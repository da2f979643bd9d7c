// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computer player's move: the board in the mover's frame, evaluated, and the chosen piece moved.
#include "game/game.h"

#include <algorithm>

namespace tavo {

namespace {

constexpr int kOpponentGoalRow = 1000; // any value above 40 means "in its goal row"

// Position of a piece of colour `k` as seen by mover `c`.
constexpr int ToFrame(int c, int k, int v) {
    if (IsTrackField(v))
        return v > 10 * c ? v - 10 * c : v - 10 * c + 40;
    if (v == 0)
        return 0;
    if (k == c && IsGoalField(c, v))
        return 400 + v % 100;
    return kOpponentGoalRow;
}

} // namespace

CMoveEvaluator CGame::Evaluate(int c) const {
    std::array<CMoveEvaluator::Four, 4> frame{};
    for (int n = 0; n < 4; ++n) {
        const int k = (c + n) % kColours;
        for (int i = 0; i < 4; ++i)
            frame[n][i] = ToFrame(c, k, m_cells.Piece(k, i));
    }
    CMoveEvaluator evaluator;
    evaluator.Init(m_cells.Die(c), frame[0], frame[1], frame[2], frame[3]);
    return evaluator;
}

// The piece 1..4 of the colour's level on the fast form of the cells; the standard one's should the
// two forms not agree on what may move (cells no rule could have made).
int CGame::LevelComputerPiece(int c) const {
    const FastBoard board = FastBoard::FromCells(m_cells);
    const int d = m_cells.Die(c);
    unsigned movable = 0;
    for (int i = 0; i < 4; ++i)
        movable |= static_cast<unsigned>(m_state.g_movable[i] == 1) << i;
    if (d < 1 || d > 6 || movable == 0 || board.Movable(c, d) != movable)
        return Evaluate(c).Decide();
    return LevelPick(m_strength[c], board, c, d, movable) + 1;
}

bool CGame::ComputerMove(int c) {
    ComputeMovable(c, m_cells.Die(c));
    return ComputerMoveWithStates(c);
}

bool CGame::ComputerMoveWithStates(int c) {
    // A single movable piece is what the first rule names; the full evaluation would only confirm it.
    const auto& states = m_state.g_movable;
    const int piece = std::count(states.begin(), states.end(), 1) == 1
                          ? static_cast<int>(std::find(states.begin(), states.end(), 1) - states.begin()) + 1
                      : m_strength[c] == Strength::kStandard ? Evaluate(c).Decide()
                                                             : LevelComputerPiece(c);
    if (piece == 0)
        return false;
    Move(c, m_cells.Piece(c, piece - 1));
    return true;
}

} // namespace tavo
