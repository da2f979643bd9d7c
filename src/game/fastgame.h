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

    // One throw of the current colour, as one tick of the computer-move timer makes it.
    template <typename Die, typename Chooser> void Throw(Die& die, Chooser& choose) {
        const int c = m_current;
        ++m_tries;
        const int d = die();
        m_dieCell = d;
        ++m_result.throws;
        const unsigned movable = m_board.Movable(c, d);
        switch (ClassifyThrow(m_board, c, d, m_tries, movable)) {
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
            const int i = choose(static_cast<const FastBoard&>(m_board), c, d, movable);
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

private:
    void Pass() {
        m_tries = 0;
        m_dieCell = 0;
        int next = (m_current + 1) % 4;
        for (int k = 0; k < 4 && m_board.IsFinished(next); ++k)
            next = (next + 1) % 4;
        if (m_board.IsFinished(next))
            m_over = true;
        else
            m_current = next;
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
