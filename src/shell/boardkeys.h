// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing from the keyboard: throwing, choosing and moving a piece, and the marks that show the choice.
#pragma once

#include "game/game.h"

#include <QColor>
#include <QCoreApplication>
#include <QRect>
#include <QRegion>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace tavo {

// The frame of whichever place has the keys, the board or the chat line.
inline const QColor kFocusColour{200, 60, 0};

class CBoardKeys {
    Q_DECLARE_TR_FUNCTIONS(tavo::CBoardKeys)

public:
    // `throwDie` presses a colour's die button, `click` clicks the board at a point, as the mouse does.
    CBoardKeys(CGame& game, std::function<void(int colour)> throwDie, std::function<void(Point)> click);

    // The colour a key acts for: the one whose turn it is when a person at this copy plays it; red in
    // the opening; -1 otherwise.
    int ActingColour(const std::array<int, 4>& faces) const;
    // Space, Return, Enter, 1..4 and the arrow keys; false for every other key. A key that does nothing
    // says why in `note`.
    bool KeyPress(int key, const std::array<int, 4>& faces, QString& note);
    // The piece the arrow keys or a hint chose, -1 for none. A choice holds only for the board it was
    // made on: once a piece moved or a die fell it is gone.
    int Selected() const { return m_game.Cells() == m_selectedOn ? m_selected : -1; }

    // A hint can be had: a person at this copy is to move one of its pieces.
    bool HintAvailable(const std::array<int, 4>& faces) const;
    // Marks the piece the best computer level would move as the chosen one, so that Return moves it;
    // nothing of the game changes. False when no hint can be had; `note` says either.
    bool Hint(const std::array<int, 4>& faces, QString& note);

    // Rings over the pieces that may move, their numbers and the chosen one's frame.
    void Paint(QPainter& painter, const std::array<int, 4>& faces, bool boardHasFocus) const;
    // Where those marks are drawn, in board pixels, so that a change repaints only them.
    QRegion MarkedRegion(const std::array<int, 4>& faces) const;

    // The point at the middle of a field, as a click would hit it.
    static Point Centre(int field);

private:
    // The acting colour and the squares of its pieces on the board, while it must move a piece.
    struct Marks {
        int colour = -1;
        std::array<std::optional<QRect>, kPiecesPerColour> squares{};
    };
    Marks MarkedSquares(const std::array<int, 4>& faces) const;
    void ClickPiece(int colour, int piece, QString& note);
    int ValidSelection(int colour) const;
    void Select(int piece);

    CGame& m_game;
    std::function<void(int)> m_throw;
    std::function<void(Point)> m_click;
    int m_selected = -1;
    CCellStore m_selectedOn; // the board the choice was made on
};

} // namespace tavo
