// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turn flow: throwing the die, passing the turn, new games and the computer-move timer.
#include "game/game.h"
#include "game/imageids.h"

#include <algorithm>

namespace tavo {

// Runs the turns of a game: who may throw, what a throw allows and who comes next. ThrowDice is
// the way in for a throw; it rolls, works out the movable pieces and then passes the turn, brings
// a piece out of the house or asks the computer for its move. PassTurn ends a turn and goes
// through HandTurnTo to GiveTurn, which starts the next one and, for a computer, the timer;
// OnComputerTimer leads back into ThrowDice. All share m_state and the cells, and a turn flag must
// be set before its colour can throw.
CGame::CGame(IGameEffects& effects, DieSource die) : m_effects(effects), m_die(std::move(die)) {}

// Gives 1 for a piece that can move, 0 for one that is blocked, and 2 for one in the house or
// parked at the end of its goal row. The row fills from field 4 down: a piece on field 3 is parked
// only while field 4 is held too. Only own pieces block here. A piece in the house stays 2 even
// with a 6, since ThrowDice handles its way out.
std::array<std::uint16_t, 4> CGame::Movability(int c, int die) const {
    std::array<int, 4> own{};
    for (int i = 0; i < 4; ++i)
        own[i] = m_cells.Piece(c, i);
    const auto holdsOwn = [&own](int field) {
        return own[0] == field || own[1] == field || own[2] == field || own[3] == field;
    };
    std::array<std::uint16_t, 4> states{};
    for (int i = 0; i < 4; ++i) {
        const int v = own[i];
        const bool parked = v == GoalField(c, 4) || (v == GoalField(c, 3) && holdsOwn(GoalField(c, 4))) ||
                            (v == GoalField(c, 2) && holdsOwn(GoalField(c, 3)) && holdsOwn(GoalField(c, 4)));
        if (v == 0 || parked) {
            states[i] = 2;
            continue;
        }
        const auto to = Advance(c, v, die);
        states[i] = to && !holdsOwn(*to) ? 1 : 0;
    }
    return states;
}

void CGame::ComputeMovable(int c, int die) {
    m_state.g_movable = Movability(c, die);
}

// The face is the icon base plus the number thrown, so the icons for 1 to 6 must follow their base
// in order.
void CGame::RollDie(int dieCellId, int c) {
    const int d = m_die();
    m_cells.Set(dieCellId, d);
    m_effects.SetDieFace(c, (m_state.g_computer[c] ? ico::kComputerThrown : ico::kPersonThrown) + d);
    if (m_state.g_onlineGame)
        m_effects.OnGameEvent(event::Thrown{c, d, m_state.g_tries});
    m_state.g_lastDie[c] = static_cast<std::uint16_t>(d);
}

bool CGame::ThrowDice(int c) {
    auto& s = m_state;
    if (!s.g_turn[c])
        return false;
    // The opening ends as if the colour before had just finished its turn: PassTurn clears all the
    // turn flags and the turn goes on to the next unfinished colour.
    if (s.g_firstThrowPending)
        PassTurn(PreviousColour(c));
    // A die that can still be used must be used first.
    const bool diePending = m_cells.Die(c) != 0 && s.g_tries != 0;
    if (diePending || s.g_finished[c]) // otherwise the states are recomputed below before anyone reads them
        ComputeMovable(c, m_cells.Die(c));
    if (diePending && std::count(s.g_movable.begin(), s.g_movable.end(), 1) > 0)
        return false;
    // A finished colour does not throw; its call only moves the turn on, and the false tells that
    // no die was rolled.
    if (s.g_finished[c]) {
        PassTurn(c);
        return false;
    }
    OwnPieces before{};
    for (int i = 0; i < 4; ++i)
        before[i] = m_cells.Piece(c, i);
    // All the cells are emptied, so that only the thrower's will hold a die, as ImpossibleTurn
    // demands of a snapshot.
    for (int k = 0; k < kColours; ++k)
        m_cells.SetDie(k, 0);
    // Counted before the roll, because RollDie reports the number of tries, this one included.
    ++s.g_tries;
    RollDie(g_dieCellId[c], c);
    const int d = m_cells.Die(c);
    ++s.g_diceStats[c][d - 1];
    ++s.g_throwCount[c];
    ComputeMovable(c, d);

    const auto& m = s.g_movable;
    const bool allHome = m[0] == 2 && m[1] == 2 && m[2] == 2 && m[3] == 2;
    const bool anyMovable = m[0] == 1 || m[1] == 1 || m[2] == 1 || m[3] == 1;
    // With every piece at home or parked there are three tries: 2, 5, 3 passes after the 3, while
    // a 6 keeps the turn. Otherwise a throw below 6 that moves nothing passes at once.
    if (allHome ? (s.g_tries == 3 && d != 6) : (!anyMovable && d < 6))
        PassTurn(c);

    // A 6 brings a piece out whenever HouseExitPiece names one, without a choice for person or
    // computer. If it names none, the 6 is an ordinary move.
    if (d == 6) {
        if (const auto piece = HouseExitPiece(before, c)) {
            m_cells.SetPiece(c, *piece, StartField(c));
            ExecuteMove(HouseSlot(c, *piece), StartField(c), c, true);
            return true;
        }
    }
    // Without a movable piece the computer names none, and after a pass its request would be refused.
    if (s.g_computer[c] && s.g_turn[c] && anyMovable)
        ComputerMoveWithStates(c);
    return true;
}

void CGame::ShowLastDieFace(int c) {
    const int d = m_state.g_lastDie[c];
    if (d == 0)
        return;
    const bool computerFace = m_state.g_computer[c] && !m_state.IsOnlineClient();
    m_effects.SetDieFace(c, (computerFace ? ico::kComputerLastDie : ico::kPersonLastDie) + d);
}

bool CGame::PassTurn(int c) {
    auto& s = m_state;
    s.g_tries = 0;
    m_cells.SetDie(c, 0);
    if (s.g_onlineGame)
        m_effects.FocusChatInput();
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    ShowLastDieFace(c);
    // A client's turn is handed on by the server.
    if (s.IsOnlineClient()) {
        m_effects.OnGameEvent(event::TurnEnded{c, s.g_finished[c]});
        return true;
    }
    const int next = NextUnfinished(c);
    // Nobody is left to play. The flags stay cleared, and false tells the caller that no turn
    // follows.
    if (next < 0) {
        if (s.g_onlineGame) {
            AnnounceAllHome();
            m_effects.OnGameEvent(event::AllHome{});
        }
        return false;
    }
    HandTurnTo(c, next);
    return true;
}

void CGame::HandTurnTo(int ended, int next) {
    m_state.g_turn.fill(false);
    m_state.g_firstThrowPending = false;
    if (m_state.g_onlineGame && m_state.IsServer())
        m_effects.OnGameEvent(event::TurnHanded{ended, next});
    GiveTurn(next, ended);
}

void CGame::GiveTurn(int next, int ended) {
    auto& s = m_state;
    // A colour played by a client gets no turn flag here, so TickColour passes it over and the
    // timer does not throw for it; g_remoteTurnColour marks its turn instead.
    if (s.g_onlineGame && s.IsServer() && next < kSeats && s.g_remotePlays[next]) {
        // Its client plays it from now on, also after the computer finished the turn in which the
        // host allowed the client to play.
        s.g_computer[next] = false;
        m_effects.SetDieFace(next, ico::kPersonActive);
        m_effects.OnGameEvent(event::TurnGiven{next, ended, s.g_tries});
        s.g_remoteTurnColour = next;
        return;
    }
    m_effects.SetDieFace(next, s.g_computer[next] ? ico::kComputerActive : ico::kPersonActive);
    m_cells.SetDie(next, 0);
    s.g_tries = 0;
    s.g_remoteTurnColour = -1;
    s.g_turn[next] = true;
    if (s.g_computer[next])
        m_effects.RestartComputerTimer(s.g_computerSpeedMs);
}

void CGame::ResetGame() {
    auto& s = m_state;
    s.g_movable.fill(0);
    s.g_tries = 0;
    s.g_throwCount.fill(0);
    s.g_lastDie.fill(0);
    s.g_finished.fill(false);
    // Together with g_firstThrowPending this is the opening, in which any colour may throw first.
    s.g_turn.fill(true);
    for (auto& faces : s.g_diceStats)
        faces.fill(0);
    m_cells.Clear();
    m_undo.clear();
    s.g_firstThrowPending = true;
    s.connectionLost = false;
    m_effects.RestartComputerTimer(s.g_computerSpeedMs);
    m_effects.RedrawBoard();
}

int CGame::IdleFace(int c) const {
    return m_state.g_computer[c] ? ico::kComputerIdle : ico::kPersonIdle;
}

// A thrown face needs a number in the cell as well as a last die: a person at the turn with a 4
// shows kPersonThrown + 4, and after passing, with the cell empty, kPersonLastDie + 4. In the
// opening no colour counts as at the turn.
int CGame::CurrentFace(int c) const {
    const auto& s = m_state;
    const int last = s.g_lastDie[c];
    const bool thrown = last != 0 && m_cells.Die(c) != 0;
    const bool onTurn = s.g_turn[c] && !s.g_firstThrowPending;
    if (s.g_computer[c]) {
        if (onTurn)
            return thrown ? ico::kComputerThrown + last : ico::kComputerActive;
        return last != 0 ? ico::kComputerLastDie + last : ico::kComputerIdle;
    }
    if (onTurn || s.g_remoteTurnColour == c)
        return thrown ? ico::kPersonThrown + last : ico::kPersonActive;
    return last != 0 ? ico::kPersonLastDie + last : ico::kPersonIdle;
}

void CGame::OnGameNewConfirmed() {
    if (!m_state.g_onlineGame)
        ResetGame();
    for (int c = 0; c < kColours; ++c)
        m_effects.SetDieFace(c, IdleFace(c));
}

bool CGame::AllFinished() const {
    return std::all_of(m_state.g_finished.begin(), m_state.g_finished.end(), [](bool f) { return f; });
}

// While all colours hold the turn, each has a successor that holds it too, so the result is -1 and
// the timer starts nothing. Afterwards it is the single holder.
int CGame::TickColour() const {
    const auto& s = m_state;
    // Each colour acts only while the colour after it does not also hold the turn (the opening).
    static constexpr std::array<int, 4> kOrder{kGreen, kYellow, kBlue, kRed};
    for (int c : kOrder)
        if (s.g_turn[c] && !s.g_turn[NextColour(c)] && !s.g_finished[c])
            return c;
    return -1;
}

void CGame::OnComputerTimer() {
    if (AllFinished()) {
        m_effects.StopComputerTimer();
        return;
    }
    const int c = TickColour();
    if (c >= 0 && m_state.g_computer[c])
        ThrowDice(c);
}

// Tells beforehand whether OnComputerTimer would do something, stopping the timer included. Its
// conditions must be kept the same as there.
bool CGame::ComputerTickActs() const {
    const int c = TickColour();
    return AllFinished() || (c >= 0 && m_state.g_computer[c]);
}

} // namespace tavo
