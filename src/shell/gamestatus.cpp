// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status line's texts, computed from the cells and the shared variables alone.
#include "shell/gamestatus.h"

#include "game/imageids.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace tavo {

namespace {

// Turns the state of the game into translated status texts without changing that state. StatusText
// picks the line for the moment; RefusalText and ThrowRefusalText explain why a click on a field
// or a throw is refused, and an empty string from them means there is nothing to say. StatusText
// and ThrowRefusalText build on CurrentColour for whose turn it is and on MovePending for a move
// still owed. CStatusTracker compares successive snapshots to keep the finishing order and a note
// on a throw that ended a turn, so Observe has to be called as the game goes on.
struct StatusTexts {
    Q_DECLARE_TR_FUNCTIONS(tavo::GameStatus)
};

bool IsDefaultName(const GameState& state, int colour) {
    return state.g_playerName[static_cast<std::size_t>(colour)] ==
           kDefaultPlayerName[static_cast<std::size_t>(colour)];
}

// "Rot", or "Rot (Carl)" once the colour's player has a name of its own.
QString Label(const GameState& state, int colour) {
    QString label = ColourName(colour);
    if (!IsDefaultName(state, colour))
        label += QStringLiteral(" (%1)").arg(
            QString::fromStdString(state.g_playerName[static_cast<std::size_t>(colour)]));
    return label;
}

// The singular has its own text. StatusText passes 3 minus the tries: after two tries that is 1
// and gives "noch 1 Wurf", after one it is 2.
QString Throws(int n) {
    return n == 1 ? StatusTexts::tr("noch 1 Wurf") : StatusTexts::tr("noch %1 Würfe").arg(n);
}

// Places count from 1, so red before blue gives "1. Rot, 2. Blau"; an empty order gives an empty
// string.
QString FinishList(const std::vector<int>& order) {
    QStringList parts;
    for (std::size_t n = 0; n < order.size(); ++n)
        parts << QStringLiteral("%1. %2").arg(n + 1).arg(ColourName(order[n]));
    return parts.join(QStringLiteral(", "));
}

bool AllFinished(const GameState& state) {
    return std::all_of(state.g_finished.begin(), state.g_finished.end(), [](bool f) { return f; });
}

// Both conditions are needed: until the first throw the turn flags of the four colours are set
// together, because whoever throws first begins.
bool InOpening(const GameState& state) {
    return state.g_firstThrowPending &&
           std::all_of(state.g_turn.begin(), state.g_turn.end(), [](bool t) { return t; });
}

// Returns the piece's index, not its field. Index 0 is a valid hit, so callers test for < 0 or >=
// 0.
int OwnPieceOn(const CCellStore& cells, int colour, int field) {
    for (int i = 0; i < kPiecesPerColour; ++i)
        if (cells.Piece(colour, i) == field)
            return i;
    return -1;
}

} // namespace

QString ColourName(int colour) {
    switch (colour) {
    case kRed:
        return StatusTexts::tr("Rot");
    case kBlue:
        return StatusTexts::tr("Blau");
    case kYellow:
        return StatusTexts::tr("Gelb");
    case kGreen:
        return StatusTexts::tr("Grün");
    default:
        return {};
    }
}

int CurrentColour(const GameState& state, const std::array<int, 4>& faces) {
    if (InOpening(state) || AllFinished(state))
        return -1;
    // A single set flag settles it; its distance from the start of the array is the colour.
    if (std::count(state.g_turn.begin(), state.g_turn.end(), true) == 1)
        return static_cast<int>(std::find(state.g_turn.begin(), state.g_turn.end(), true) -
                                state.g_turn.begin());
    // Range checked because callers use the result as an array index; a value outside it leaves
    // the decision to the faces.
    if (state.g_remoteTurnColour >= 0 && state.g_remoteTurnColour < kColours)
        return state.g_remoteTurnColour;
    // A client hears only of its own turn; the faces the server's packets set tell the others'.
    for (int c = 0; c < kColours; ++c) {
        // A thrown face is its base number plus the die, 1 to 6. If several colours show a fitting
        // face, the lowest colour number wins.
        const int face = faces[static_cast<std::size_t>(c)];
        if (face == ico::kPersonActive || face == ico::kComputerActive ||
            (face > ico::kPersonThrown && face <= ico::kPersonThrown + 6) ||
            (face > ico::kComputerThrown && face <= ico::kComputerThrown + 6))
            return c;
    }
    return -1;
}

std::array<bool, 4> MovablePieces(const GameState& state, const CCellStore& cells, int colour) {
    std::array<bool, 4> movable{};
    if (colour < 0 || colour >= kColours || state.g_finished[static_cast<std::size_t>(colour)])
        return movable;
    const int die = cells.Die(colour);
    if (die < 1 || die > 6)
        return movable;
    for (int i = 0; i < kPiecesPerColour; ++i) {
        const int from = cells.Piece(colour, i);
        // 0 is a piece still in its house; it does not count as movable here, even with a six.
        if (from == 0)
            continue;
        const auto to = Advance(colour, from, die);
        // Two things block a piece: Advance gives no target, or a piece of the same colour already
        // stands there. Another colour's piece on the target does not block.
        movable[static_cast<std::size_t>(i)] = to && OwnPieceOn(cells, colour, *to) < 0;
    }
    return movable;
}

// The tries are tested because the die can still show a six that has been moved already; they are
// 0 then, and no move is owed.
bool MovePending(const GameState& state, const CCellStore& cells, int colour) {
    if (colour < 0 || colour >= kColours || !state.g_turn[static_cast<std::size_t>(colour)] ||
        state.g_tries == 0)
        return false;
    const auto movable = MovablePieces(state, cells, colour);
    return std::find(movable.begin(), movable.end(), true) != movable.end();
}

// The order of the tests matters: the end of the game, a client still waiting, a lost connection
// and the opening return first, before the finishers are put in front of the line.
QString StatusText(const GameState& state, const CCellStore& cells, const std::array<int, 4>& faces,
                   const std::vector<int>& finishOrder) {
    if (AllFinished(state)) {
        if (finishOrder.empty())
            return StatusTexts::tr("Spiel zu Ende: alle Figuren sind im Ziel.");
        return StatusTexts::tr("Spiel zu Ende – %1 hat gewonnen! Reihenfolge: %2.")
            .arg(Label(state, finishOrder.front()), FinishList(finishOrder));
    }
    if (state.g_netRole == kClient && !state.g_onlineGame)
        return StatusTexts::tr("Verbunden – das Spiel beginnt, sobald der Server es startet.");
    if (state.connectionLost)
        return StatusTexts::tr("Die Verbindung zum Server ist abgebrochen. „Spiel > Neu“ beginnt ein "
                               "Spiel auf diesem Computer.");
    if (InOpening(state))
        return StatusTexts::tr("Neues Spiel: Wer zuerst würfelt, beginnt (Leertaste: Rot).");

    QString finishers;
    if (finishOrder.size() == 1)
        finishers = StatusTexts::tr("%1 hat gewonnen. ").arg(Label(state, finishOrder.front()));
    else if (finishOrder.size() > 1)
        finishers = StatusTexts::tr("Im Ziel: %1. ").arg(FinishList(finishOrder));

    const int c = CurrentColour(state, faces);
    if (c < 0)
        return finishers + StatusTexts::tr("Warten auf den nächsten Zug.");
    const QString who = Label(state, c);
    const auto index = static_cast<std::size_t>(c);
    // CurrentColour can take a colour from the remote turn or the faces while its flag here is not
    // set; the line then leaves out the die and the tries.
    if (!state.g_turn[index])
        return finishers + StatusTexts::tr("%1 ist am Zug.").arg(who);
    if (state.g_computer[index])
        return finishers + StatusTexts::tr("%1 (Computer) ist am Zug.").arg(who);
    const int die = cells.Die(c);
    if (MovePending(state, cells, c))
        return finishers + StatusTexts::tr("%1: eine Figur ziehen (%2)").arg(who).arg(die);
    if (die == 6)
        return finishers + StatusTexts::tr("%1: Sechs – noch einmal würfeln").arg(who);
    // A 1..5 that leaves the turn here: every piece is at home or parked, so the three tries count.
    if (die >= 1 && state.g_tries >= 1 && state.g_tries < 3)
        return finishers + QStringLiteral("%1: %2").arg(who, Throws(3 - state.g_tries));
    return finishers + StatusTexts::tr("%1 würfelt").arg(who);
}

std::optional<int> FieldAt(Point p) {
    const auto inside = [p](int field, int size) {
        // A field without a corner is not hit. The edges do not count either: with a corner at x =
        // 100 and size 20, both 100 and 120 miss.
        const auto corner = g_fieldXY[field];
        return corner && p.x > corner->x && p.x < corner->x + size && p.y > corner->y &&
               p.y < corner->y + size;
    };
    // The order of the click's own hit test: the track first, then the goal rows.
    for (int n = 1; n <= kTrackFields; ++n)
        if (inside(n, kTrackImageSize))
            return n;
    static constexpr std::array<int, 4> kGoalOrder{kBlue, kYellow, kGreen, kRed};
    for (int c : kGoalOrder)
        for (int k = 1; k <= 3; ++k)
            if (inside(GoalField(c, k), kTrackImageSize))
                return GoalField(c, k);
    for (int c = 0; c < kColours; ++c) {
        if (inside(GoalField(c, 4), kSmallImageSize))
            return GoalField(c, 4);
        for (int k = 0; k < kPiecesPerColour; ++k)
            if (inside(HouseSlot(c, k), kSmallImageSize))
                return HouseSlot(c, k);
    }
    return std::nullopt;
}

QString RefusalText(const GameState& state, const CCellStore& cells, int field) {
    if (AllFinished(state))
        return {};
    if (state.connectionLost)
        return StatusTexts::tr("Das Spiel ist unterbrochen.");
    int houseOwner = -1;
    int goalOwner = -1;
    for (int c = 0; c < kColours; ++c) {
        if (IsHouseSlot(c, field))
            houseOwner = c;
        if (IsGoalField(c, field))
            goalOwner = c;
    }
    // The last two digits of a house slot number its piece from 1, so a slot ending in 02 asks for
    // piece index 1. If that piece has left the house, the slot is empty and gets no text.
    if (houseOwner >= 0)
        return cells.Piece(houseOwner, field % 100 - 1) == 0
                   ? StatusTexts::tr("Figuren im Haus kommen nur mit einer Sechs heraus, das geschieht beim "
                                     "Würfeln von selbst.")
                   : QString();

    // A die other than 0 marks who has thrown; the loop stops at the first such colour.
    int mover = -1;
    for (int c = 0; c < kColours && mover < 0; ++c)
        if (cells.Die(c) != 0)
            mover = c;
    if (mover < 0) {
        if (InOpening(state))
            return StatusTexts::tr("Zuerst würfeln: Ein Klick auf einen Würfel beginnt das Spiel.");
        for (int c = 0; c < kColours; ++c)
            if (state.g_turn[static_cast<std::size_t>(c)])
                return StatusTexts::tr("%1 muss zuerst würfeln.").arg(ColourName(c));
        return StatusTexts::tr("Zuerst muss gewürfelt werden.");
    }
    const QString who = ColourName(mover);
    if (goalOwner >= 0 && goalOwner != mover)
        return StatusTexts::tr("Hier steht keine Figur von %1.").arg(who);
    if (!state.g_turn[static_cast<std::size_t>(mover)])
        return StatusTexts::tr("%1 ist gerade nicht am Zug.").arg(who);
    const int die = cells.Die(mover);
    // Stands before the search for a piece: the die still reads 6, so the checks below would treat
    // it as a fresh throw.
    if (die == 6 && state.g_tries == 0)
        return StatusTexts::tr("Die Sechs ist schon gezogen: %1 würfelt noch einmal.").arg(who);
    if (OwnPieceOn(cells, mover, field) < 0)
        return StatusTexts::tr("Hier steht keine Figur von %1.").arg(who);
    const auto to = Advance(mover, field, die);
    if (!to)
        return StatusTexts::tr("Diese Figur kann nicht ziehen: Mit einer %1 käme sie über das Ziel hinaus.")
            .arg(die);
    if (OwnPieceOn(cells, mover, *to) >= 0)
        return StatusTexts::tr(
            "Diese Figur kann nicht ziehen: Auf dem Zielfeld steht schon eine eigene Figur.");
    return {};
}

QString ThrowRefusalText(const GameState& state, const CCellStore& cells, const std::array<int, 4>& faces,
                         int colour) {
    if (colour < 0 || colour >= kColours)
        return {};
    if (AllFinished(state))
        return StatusTexts::tr("Das Spiel ist zu Ende; „Spiel > Neu“ beginnt ein neues.");
    if (state.connectionLost)
        return StatusTexts::tr("Das Spiel ist unterbrochen.");
    if (!state.g_turn[static_cast<std::size_t>(colour)]) {
        if (state.g_netRole == kClient && !state.g_onlineGame)
            return StatusTexts::tr("Das Spiel hat noch nicht begonnen.");
        // The other colour is named if one is known and it differs from the colour asked about;
        // otherwise the shorter text has to do.
        const int current = CurrentColour(state, faces);
        return current >= 0 && current != colour
                   ? StatusTexts::tr("%1 ist nicht am Zug, sondern %2.")
                         .arg(ColourName(colour), ColourName(current))
                   : StatusTexts::tr("%1 ist nicht am Zug.").arg(ColourName(colour));
    }
    if (MovePending(state, cells, colour))
        return StatusTexts::tr("%1 muss zuerst eine Figur ziehen.").arg(ColourName(colour));
    return {};
}

CStatusTracker::Snapshot CStatusTracker::Take(const GameState& state, const CCellStore& cells) {
    Snapshot s;
    // Pieces fill places 0 to 15 and the dice 16 to 19: piece 3 of colour 2 lies at 4 * 2 + 3 =
    // 11.
    for (int c = 0; c < kColours; ++c) {
        for (int i = 0; i < kPiecesPerColour; ++i)
            s.cells[static_cast<std::size_t>(4 * c + i)] = cells.Piece(c, i);
        s.cells[static_cast<std::size_t>(16 + c)] = cells.Die(c);
    }
    s.turn = state.g_turn;
    s.finished = state.g_finished;
    s.throws = state.g_throwCount;
    s.tries = state.g_tries;
    return s;
}

// For the note to appear, the throw and the loss of the turn must fall between the same two calls;
// seen in separate calls, neither comparison meets both conditions.
void CStatusTracker::Observe(const GameState& state, const CCellStore& cells) {
    const Snapshot now = Take(state, cells);
    // Nothing watched has changed, so the note from the last change stays.
    if (m_last && *m_last == now)
        return;
    // A new game, or moves taken back: who has not finished any more leaves the order.
    std::erase_if(m_finishOrder, [&now](int c) { return !now.finished[static_cast<std::size_t>(c)]; });
    // New finishers go to the end; two found in one call are ordered by colour number.
    for (int c = 0; c < kColours; ++c)
        if (now.finished[static_cast<std::size_t>(c)] &&
            std::find(m_finishOrder.begin(), m_finishOrder.end(), c) == m_finishOrder.end())
            m_finishOrder.push_back(c);
    m_note.clear();
    if (m_last) {
        for (int c = 0; c < kColours; ++c) {
            const auto index = static_cast<std::size_t>(c);
            const bool threw = now.throws[index] > m_last->throws[index];
            // Compares the colour's four pieces without its die, places 4 to 7 for colour 1,
            // because a new die value alone is no move.
            const bool moved = !std::equal(now.cells.begin() + 4 * c, now.cells.begin() + 4 * c + 4,
                                           m_last->cells.begin() + 4 * c);
            // The throw ended the turn without a move: say so, or the die seems to wait for one.
            if (threw && !moved && m_last->turn[index] && !now.turn[index] && !now.finished[index]) {
                const int die = state.g_lastDie[index];
                // The tries come from the older snapshot: 2 before plus this throw make 3. With 0
                // before, a 4 gives the text that the player cannot move.
                m_note = m_last->tries + 1 >= 3 && die != 6
                             ? StatusTexts::tr("%1 hat dreimal keine Sechs gewürfelt.").arg(ColourName(c))
                             : StatusTexts::tr("%1 hat eine %2 gewürfelt und kann nicht ziehen.")
                                   .arg(ColourName(c))
                                   .arg(die);
            }
        }
    }
    // Stored last, since the comparison above needs the older snapshot; the first call has none
    // and leaves the note empty.
    m_last = now;
}

} // namespace tavo
