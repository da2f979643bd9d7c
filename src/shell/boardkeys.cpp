// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the board; every move goes through the same click the mouse makes.
#include "shell/boardkeys.h"

#include "game/levels.h"
#include "shell/gamestatus.h"

#include <QPainter>

#include <algorithm>

namespace tavo {

namespace {

// Turns keys into the two actions handed in as callbacks, a die throw and a click on the board,
// and draws the marks that show which piece a key would move. Each request first asks which colour
// a person here acts for, then whether that colour has a move pending; that decides between
// throwing, choosing, moving or a note saying why nothing happens. The choice is kept with a copy
// of the cells it was made on, so a changed board invalidates it without anyone resetting it. The
// painted marks and the region to repaint come from the same squares and so stay in step.
int FieldSize(int colour, int field) {
    return IsGoalField(colour, field) || IsHouseSlot(colour, field) ? kSmallImageSize : kTrackImageSize;
}

} // namespace

// The game is held by reference and must outlive this object. Both callbacks are called without a
// check, so neither may be empty.
CBoardKeys::CBoardKeys(CGame& game, std::function<void(int)> throwDie, std::function<void(Point)> click)
    : m_game(game), m_throw(std::move(throwDie)), m_click(std::move(click)) {}

// A field without coordinates gives a default Point, so callers that click must rule that case out
// first, as ClickPiece does.
Point CBoardKeys::Centre(int field) {
    const auto corner = g_fieldXY[field];
    if (!corner)
        return {};
    const int size = IsTrackField(field) ? kTrackImageSize : kSmallImageSize;
    return {corner->x + size / 2, corner->y + size / 2};
}

int CBoardKeys::ActingColour(const std::array<int, 4>& faces) const {
    const GameState& s = m_game.State();
    const int c = CurrentColour(s, faces);
    if (c < 0) {
        // With no current colour, the opening is recognised by the pending first throw together
        // with all four turn flags being set; a single cleared flag already gives -1.
        const bool opening =
            s.g_firstThrowPending && std::all_of(s.g_turn.begin(), s.g_turn.end(), [](bool t) { return t; });
        // In the opening red stands for everybody, except on a client in a network game that is
        // not an online game: there no key may throw.
        return opening && !(s.g_netRole == kClient && !s.g_onlineGame) ? kRed : -1;
    }
    const auto index = static_cast<std::size_t>(c);
    return s.g_turn[index] && !s.g_computer[index] ? c : -1;
}

// Selected() drops a choice made on other cells; this also drops one the given colour may not
// move. Callers can therefore use any result from 0 to 3 as a movable piece.
int CBoardKeys::ValidSelection(int colour) const {
    const int selected = Selected();
    const auto movable = MovablePieces(m_game.State(), m_game.Cells(), colour);
    return selected >= 0 && selected < 4 && movable[static_cast<std::size_t>(selected)] ? selected : -1;
}

// The copy of the cells has to be taken together with the piece: Selected() compares it with the
// present board, and an older copy would make the new choice count as none.
void CBoardKeys::Select(int piece) {
    m_selected = piece;
    m_selectedOn = m_game.Cells();
}

bool CBoardKeys::HintAvailable(const std::array<int, 4>& faces) const {
    return MovePending(m_game.State(), m_game.Cells(), ActingColour(faces));
}

bool CBoardKeys::Hint(const std::array<int, 4>& faces, QString& note) {
    const int c = ActingColour(faces);
    // Only for a person here, and so never for another copy's colour in a network game.
    const auto move = HintAvailable(faces) ? SuggestMove(m_game.Cells(), c) : std::nullopt;
    // The suggestion is checked against the movable pieces before it is chosen, since
    // ValidSelection would ignore any other and the note would then name a piece that Return does
    // not move.
    if (!move || !MovablePieces(m_game.State(), m_game.Cells(), c)[static_cast<std::size_t>(move->piece)]) {
        note = tr("Einen Tipp gibt es nur, wenn an diesem Computer eine Figur zu ziehen ist.");
        return false;
    }
    Select(move->piece);
    note = tr("Tipp: Figur %1 ziehen – anklicken oder Eingabe.").arg(move->piece + 1);
    return true;
}

void CBoardKeys::ClickPiece(int colour, int piece, QString& note) {
    const int field = m_game.Cells().Piece(colour, piece);
    if (field == 0) {
        note = tr("Figur %1 steht noch im Haus.").arg(piece + 1);
        return;
    }
    // A piece that has left the house but stands on a field without coordinates has no point to
    // click, so it ends here with a note.
    if (!g_fieldXY[field]) {
        note = tr("Figur %1 ist schon im Ziel.").arg(piece + 1);
        return;
    }
    // Chosen before the click, on the cells as they are now: if the click moves the piece, the
    // cells differ from the copy and the choice lapses by itself.
    Select(piece);
    m_click(Centre(field));
}

bool CBoardKeys::KeyPress(int key, const std::array<int, 4>& faces, QString& note) {
    const bool digit = key >= Qt::Key_1 && key <= Qt::Key_4;
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool confirm = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Other keys are turned down before anything is asked of the game, so that the caller can pass
    // them on. From here on the key counts as handled, even if all it does is set a note.
    if (!digit && !arrow && !confirm && key != Qt::Key_Space)
        return false;
    const int c = ActingColour(faces);
    if (c < 0) {
        note = tr("Gerade ist niemand an diesem Computer am Zug.");
        return true;
    }
    const bool pending = MovePending(m_game.State(), m_game.Cells(), c);
    // Return and Enter have two meanings: without a pending move they throw like Space, with one
    // they fall through to the confirmation at the end.
    if (key == Qt::Key_Space || (confirm && !pending)) {
        if (pending)
            note = tr("Zuerst eine Figur ziehen: mit 1 bis 4 oder den Pfeiltasten und Eingabe.");
        else
            m_throw(c);
        // Reached after a throw and after the refusal alike, so Space during a pending move also
        // gives up the current choice.
        m_selected = -1;
        return true;
    }
    if (!pending) {
        note = tr("Zuerst würfeln: Leertaste oder Eingabe.");
        return true;
    }
    if (digit) {
        ClickPiece(c, key - Qt::Key_1, note);
        return true;
    }
    const auto movable = MovablePieces(m_game.State(), m_game.Cells(), c);
    if (arrow) {
        // Three steps forward modulo 4 are one step back: from piece 0, Left gives (0 + 3) % 4 =
        // 3. This keeps the index from going negative.
        const int step = key == Qt::Key_Left || key == Qt::Key_Up ? 3 : 1;
        int at = ValidSelection(c);
        for (int n = 0; n < 4; ++n) {
            // Without a valid choice, Right and Down start at piece 0, Left and Up at piece 3.
            // With pieces 1 and 3 movable and 1 chosen, Right tries 2, skips it and stops at 3.
            // Four rounds suffice to come back to the start, so a lone movable piece stays chosen.
            at = at < 0 ? (step == 1 ? 0 : 3) : (at + step) % 4;
            if (movable[static_cast<std::size_t>(at)])
                break;
        }
        Select(at);
        return true;
    }
    int chosen = ValidSelection(c);
    // A single movable piece needs no choosing: with only the third flag set, find gives index 2
    // and Return moves figure 3.
    if (chosen < 0 && std::count(movable.begin(), movable.end(), true) == 1)
        chosen = static_cast<int>(std::find(movable.begin(), movable.end(), true) - movable.begin());
    if (chosen < 0) {
        note = tr("Mit den Pfeiltasten eine Figur wählen, dann Eingabe.");
        return true;
    }
    ClickPiece(c, chosen, note);
    // ClickPiece has just made the piece the choice; it is taken back so that no frame remains
    // even if the click left the board as it was.
    m_selected = -1;
    return true;
}

CBoardKeys::Marks CBoardKeys::MarkedSquares(const std::array<int, 4>& faces) const {
    Marks marks;
    const int c = ActingColour(faces);
    if (c < 0 || !MovePending(m_game.State(), m_game.Cells(), c))
        return marks;
    marks.colour = c;
    for (int i = 0; i < kPiecesPerColour; ++i) {
        const int field = m_game.Cells().Piece(c, i);
        const auto corner = g_fieldXY[field];
        // Pieces in the house or without coordinates get no square. The array stays indexed by
        // piece, so the painted number is still the one the digit key expects.
        if (field != 0 && corner) {
            const int size = FieldSize(c, field);
            marks.squares[static_cast<std::size_t>(i)] = QRect(corner->x, corner->y, size, size);
        }
    }
    return marks;
}

// Covers the piece marks but not the focus frame that Paint draws around the board; a change of
// focus needs its own repaint.
QRegion CBoardKeys::MarkedRegion(const std::array<int, 4>& faces) const {
    QRegion region;
    for (const auto& square : MarkedSquares(faces).squares)
        if (square) // the selection frame reaches 3 pixels out, the number's badge 4 up and left
            region += square->adjusted(-4, -4, 4, 4);
    return region;
}

void CBoardKeys::Paint(QPainter& painter, const std::array<int, 4>& faces, bool boardHasFocus) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (boardHasFocus) {
        // The board takes the keys: the same strong frame as around the chat line when it has them.
        painter.setPen(QPen(kFocusColour, 3));
        painter.setBrush(Qt::NoBrush);
        // The pen is 3 wide and centred on the line, so the half pixels put its outer edge exactly
        // on 0, 0 and 420, 407.
        painter.drawRoundedRect(QRectF(1.5, 1.5, 417, 404), 6, 6);
    }
    const Marks marks = MarkedSquares(faces);
    if (marks.colour >= 0) {
        const int c = marks.colour;
        const auto movable = MovablePieces(m_game.State(), m_game.Cells(), c);
        const int selected = ValidSelection(c);
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        for (int i = 0; i < kPiecesPerColour; ++i) {
            const auto& placed = marks.squares[static_cast<std::size_t>(i)];
            if (!placed)
                continue;
            const QRectF square(*placed);
            if (movable[static_cast<std::size_t>(i)]) {
                // Black under white: seen on every colour, with no hue to tell apart.
                painter.setBrush(Qt::NoBrush);
                // The white line of 1.5 lies in the middle of the black one of 4, which leaves
                // 1.25 of black on either side.
                painter.setPen(QPen(Qt::black, 4));
                painter.drawEllipse(square.adjusted(1, 1, -1, -1));
                painter.setPen(QPen(Qt::white, 1.5));
                painter.drawEllipse(square.adjusted(1, 1, -1, -1));
            }
            // A valid choice is always movable, so the ring above has already cleared the brush.
            // Without that, the black brush of the previous badge would fill this frame and hide
            // the piece.
            if (i == selected) {
                painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
                painter.drawRect(square.adjusted(-2, -2, 2, 2));
            }
            const QRectF badge(square.x() - 3, square.y() - 3, 13, 13);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(badge);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
        }
    }
    painter.restore();
}

} // namespace tavo
