// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole computer games on the fast board: the same throws, moves and finishing order as CGame
// driven by PlayComputerGame, with the die and the players as direct calls.
#pragma once

#include "game/autoplay.h"
#include "game/fastboard.h"

namespace tavo {

// Chooses the standard player's piece for every colour.
struct StandardChooser {
    int operator()(const FastBoard& b, int c, int d, unsigned movable) const {
        return StandardPick(b, c, d, movable);
    }
};

class CFastGame {
public:
    // The opening press of `openingColour`'s die button makes it the current colour.
    explicit CFastGame(int openingColour = 0) : m_current(openingColour) {}
    // A game going on from `board` with `tries` throws of `current`'s turn made; nobody has
    // finished in it yet, whoever had on the board.
    CFastGame(const FastBoard& board, int current, int tries)
        : m_board(board), m_current(current), m_tries(tries) {}

    const FastBoard& Board() const { return m_board; }
    int Current() const { return m_current; }
    int Tries() const { return m_tries; }
    // The die cell of the current colour (0 once its turn passed); the other die cells hold 0.
    int DieCell() const { return m_dieCell; }
    bool Over() const { return m_over; }
    const AutoplayResult& Result() const { return m_result; }

    // The twenty cells as CGame holds them.
    void ToCells(CCellStore& cells) const {
        m_board.ToCells(cells);
        for (int k = 0; k < 4; ++k)
            cells.SetDie(k, k == m_current && !m_over ? m_dieCell : 0);
    }

    // One throw of the current colour, as one tick of the computer-move timer makes it. The chooser
    // is asked only when two or more pieces may move.
    template <typename Die, typename Chooser> void Throw(Die& die, Chooser& choose) {
        const int c = m_current;
        ++m_tries;
        const int d = die();
        m_dieCell = d;
        ++m_result.throws;
        const std::uint64_t from = m_board.MovableFrom(c, d);
        switch (ClassifyThrow(m_board, c, d, m_tries, from)) {
        case ThrowKind::kAgain:
            return;
        case ThrowKind::kPass:
            Pass();
            return;
        case ThrowKind::kLeave:
            m_board.MoveTo(c, m_board.FirstInHouse(c), 1);
            m_tries = 0;
            return;
        case ThrowKind::kChoose: {
            // A single piece that may move needs no choice: every player moves it.
            const unsigned movable = m_board.PiecesAt(c, from);
            const int i = (from & (from - 1)) == 0
                              ? std::countr_zero(movable)
                              : choose(static_cast<const FastBoard&>(m_board), c, d, movable);
            m_tries = 0;
            if (m_board.MoveTo(c, i, m_board.progress[c][i] + d)) {
                m_result.finishOrder[m_finishers++] = c;
                Pass();
            } else if (d < 6) {
                Pass();
            }
            return;
        }
        }
    }

    // Plays until every colour has finished or the opening throw and `maxTicks` more are made.
    template <typename Die, typename Chooser>
    const AutoplayResult& Play(Die& die, Chooser& choose, int maxTicks = 100000) {
        while (!m_over && m_result.throws <= maxTicks)
            Throw(die, choose);
        m_result.completed = m_over;
        return m_result;
    }

    // Plays until some colour finishes or `maxTicks` throws are made: the colour, or -1.
    template <typename Die, typename Chooser> int PlayToFirstFinish(Die& die, Chooser& choose, int maxTicks) {
        while (m_finishers == 0 && !m_over && m_result.throws < maxTicks)
            Throw(die, choose);
        return m_result.finishOrder[0];
    }

private:
    void Pass() {
        m_tries = 0;
        m_dieCell = 0;
        // The colours still playing, turned so that bit 0 is the one after the current colour.
        const unsigned open = ~m_board.finished & 0xFu;
        const unsigned ahead = ((open | open << 4) >> ((m_current + 1) & 3)) & 0xFu;
        if (ahead == 0)
            m_over = true;
        else
            m_current = (m_current + 1 + std::countr_zero(ahead)) & 3;
    }

    FastBoard m_board;
    int m_current = 0;
    int m_tries = 0;
    int m_dieCell = 0;
    bool m_over = false;
    int m_finishers = 0;
    AutoplayResult m_result;
};

} // namespace tavo
