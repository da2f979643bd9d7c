// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of online games: finishing, the announcements, the start, handing a client's turn on,
// and the moves of other copies.
#include "game/game.h"
#include "game/imageids.h"
#include "game/texts.h"

namespace tavo {

// Walks round the table from the colour after c and may come back to c itself when it is the only
// one left. The step limit ends the walk when all have finished, and the result is then -1.
int CGame::NextUnfinished(int c) const {
    int next = NextColour(c);
    for (int k = 0; k < kColours && m_state.g_finished[next]; ++k)
        next = NextColour(next);
    return m_state.g_finished[next] ? -1 : next;
}

// `rest` follows directly on the name, so it has to bring its own leading space.
void CGame::Announce(int c, std::string_view rest) {
    m_effects.AppendLine(m_state.g_playerName[c], m_state.g_textColour[c], true);
    m_effects.AppendText(rest, m_state.g_systemColour, false);
}

// The first colour home gets the full g_finishPoints, and each later one lowers them by 10 before
// its own award. From the 40 set at the start that makes 40, 30, 20 and 10. Callers read
// g_finishPoints after this call.
void CGame::RecordFinish(int c) {
    auto& s = m_state;
    s.g_finished[c] = true;
    if (s.g_noWinnerYet) {
        s.g_noWinnerYet = false;
        Announce(c, TAVO_TR_NOOP("tavo::CGame", " hat das Spiel gewonnen! Herzlichen Glückwunsch!"));
    } else {
        s.g_finishPoints -= 10;
        Announce(c, TAVO_TR_NOOP("tavo::CGame", " hat alle Figuren nach Hause gebracht!"));
    }
}

void CGame::AnnounceStart(int c) {
    const auto& s = m_state;
    m_effects.AppendText(TAVO_TR_NOOP("tavo::CGame", "Spiel wurde gestartet. "), s.g_systemColour, true);
    m_effects.AppendLine(s.g_playerName[c], s.g_textColour[c], false);
    m_effects.AppendText(TAVO_TR_NOOP("tavo::CGame", " beginnt."), s.g_systemColour, false);
}

void CGame::AnnounceAllHome() {
    m_effects.AppendText(TAVO_TR_NOOP("tavo::CGame", "Alle Figuren wurden sicher ins Ziel gezogen!"),
                         m_state.g_systemColour, true);
}

void CGame::AnnounceAllowPlay(int c, bool plays) {
    Announce(c, plays ? TAVO_TR_NOOP("tavo::CGame", " spielt jetzt auch mit.")
                      : TAVO_TR_NOOP("tavo::CGame", " kann jetzt nur noch chatten."));
}

void CGame::AnnounceHostBreak(bool playsAgain) {
    Announce(kGreen, playsAgain ? TAVO_TR_NOOP("tavo::CGame", " spielt jetzt wieder mit.")
                                : TAVO_TR_NOOP("tavo::CGame", " macht eine kurze Pause."));
}

// The name comes from the caller, so the line does not depend on g_playerName having been updated
// already.
void CGame::AnnounceEntered(int c, std::string_view name) {
    m_effects.AppendLine(name, m_state.g_textColour[c], true);
    m_effects.AppendText(TAVO_TR_NOOP("tavo::CGame", " hat das Spiel betreten."), m_state.g_systemColour,
                         false);
}

void CGame::AnnounceLeft(int c) {
    Announce(c, TAVO_TR_NOOP("tavo::CGame", " hat das Spiel verlassen."));
}

void CGame::AnnounceKicked(int c) {
    Announce(c, TAVO_TR_NOOP("tavo::CGame", " wurde vom Server gekickt."));
}

void CGame::AnnounceKickedBy(int c, int kicker) {
    const auto& s = m_state;
    Announce(c, TAVO_TR_NOOP("tavo::CGame", " wurde von "));
    m_effects.AppendLine(s.g_playerName[kicker], s.g_textColour[kicker], false);
    m_effects.AppendText(TAVO_TR_NOOP("tavo::CGame", " gekickt."), s.g_systemColour, false);
}

// Both names are passed in, because g_playerName can hold only one of them at a time.
void CGame::AnnounceRename(int c, std::string_view old, std::string_view name, bool member) {
    const auto& s = m_state;
    m_effects.AppendLine(old, s.g_textColour[c], true);
    m_effects.AppendText(TAVO_TR_NOOP("tavo::CGame", " heißt jetzt "), s.g_systemColour, false);
    m_effects.AppendLine(name, s.g_textColour[c], false);
    if (member)
        m_effects.AppendText(TAVO_TR_NOOP("tavo::CGame", " [Member]"), s.g_systemColour, false);
}

// ResetGame runs first, and the online state is then laid over it. The host plays green and starts
// as a person; a seat whose client does not play goes to the computer.
void CGame::StartOnlineGame(int c) {
    auto& s = m_state;
    ResetGame();
    s.g_turn.fill(false);
    s.g_noWinnerYet = true;
    s.g_firstThrowPending = false;
    s.g_finishPoints = 40;
    s.g_remoteTurnColour = c;
    s.g_computer[kGreen] = false;
    for (int seat = 0; seat < kSeats; ++seat)
        s.g_computer[seat] = !s.g_remotePlays[seat];
    AnnounceStart(c);
    for (int k = 0; k < kColours; ++k)
        m_effects.SetDieFace(k, IdleFace(k));
    m_effects.OnGameEvent(event::GameStarted{c, s.g_publicGame});
    s.g_onlineGame = true;
    // Green's turn counts as ended and c's as begun.
    HandTurnTo(kGreen, c);
}

// Closes the turn of a colour that another copy played. A finish must be recorded before
// NextUnfinished is asked, or c could be handed the turn again.
void CGame::RemoteTurnEnded(int c, bool finished) {
    auto& s = m_state;
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    if (finished) {
        RecordFinish(c);
        m_effects.OnGameEvent(event::Finished{c});
        if (s.g_publicGame && s.g_remotePlays[c])
            m_effects.StartFinishPoints(c, s.g_finishPoints);
    }
    const int next = NextUnfinished(c);
    if (next < 0) {
        AnnounceAllHome();
        m_effects.OnGameEvent(event::AllHome{});
        // -1 means that no client holds the turn, so ComputerTakesOver finds nothing to take over.
        s.g_remoteTurnColour = -1;
        return;
    }
    HandTurnTo(c, next);
}

// Returns whether the client plays or only chats. During a game the seat keeps its old flag, so
// SeatStopsPlaying has to clear it when a playing client goes.
bool CGame::SeatAdmitted(int seat, std::string name) {
    SetPlayerName(seat, std::move(name));
    // A client that arrives during a game only chats until the host allows it to play.
    if (!m_state.g_onlineGame)
        m_state.g_remotePlays[seat] = true;
    return m_state.g_remotePlays[seat];
}

void CGame::SeatStopsPlaying(int seat) {
    m_state.g_remotePlays[seat] = false;
}

// Ends the host's break in a public game once no client plays any more, so that at least one
// person takes part. SeatAllowedToPlay guards the same rule from the other side.
void CGame::HandGreenBack() {
    auto& s = m_state;
    const bool anyPlays = s.g_remotePlays[0] || s.g_remotePlays[1] || s.g_remotePlays[2];
    if (anyPlays || !s.g_computer[kGreen] || !s.g_publicGame)
        return;
    s.g_computer[kGreen] = false;
    m_effects.OnGameEvent(event::HostBreak{true});
    AnnounceHostBreak(true);
}

// If the client was in its turn, the turn becomes a local one. A die already thrown is played at
// once, since its move is still owed; with no die there is no move to make up.
void CGame::ComputerTakesOver(int seat) {
    auto& s = m_state;
    s.g_computer[seat] = true;
    if (s.g_remoteTurnColour != seat)
        return;
    s.g_turn[seat] = true;
    s.g_remoteTurnColour = -1;
    if (m_cells.Die(seat) != 0)
        ComputerMove(seat);
}

bool CGame::SeatAllowedToPlay(int seat, bool plays) {
    auto& s = m_state;
    if (!plays) {
        // Refuses to take play from the last playing client while the host is on a break, which
        // would leave a public game to computers alone. Nothing has changed yet at this point.
        const int playing = s.g_remotePlays[0] + s.g_remotePlays[1] + s.g_remotePlays[2];
        if (s.g_remotePlays[seat] && playing == 1 && s.g_computer[kGreen] && s.g_publicGame && s.g_onlineGame)
            return false;
        s.g_remotePlays[seat] = false;
        AnnounceAllowPlay(seat, false);
        m_effects.OnGameEvent(event::PlayAllowed{seat, false});
        ComputerTakesOver(seat);
        return true;
    }
    // While the computer is inside this colour's turn, it finishes the turn: handing over now would
    // leave the colour to nobody. The client plays from its next turn on.
    const bool computerMidTurn = s.g_turn[seat] && s.g_tries != 0;
    if (!computerMidTurn)
        s.g_computer[seat] = false;
    s.g_remotePlays[seat] = true;
    AnnounceAllowPlay(seat, true);
    m_effects.OnGameEvent(event::PlayAllowed{seat, true});
    // The computer has the turn but no throw open, so the turn can be withdrawn and given afresh,
    // now with the client as the player.
    if (s.g_turn[seat] && s.g_tries == 0) {
        s.g_turn[seat] = false;
        GiveTurn(seat, PreviousColour(seat));
    }
    return true;
}

// The break is stored as the computer playing green, while the event and the text say whether the
// host plays again, hence the negation.
void CGame::SetHostBreak(bool onBreak) {
    m_state.g_computer[kGreen] = onBreak;
    m_effects.OnGameEvent(event::HostBreak{!onBreak});
    AnnounceHostBreak(!onBreak);
}

// The old value must be read before SetPiece overwrites it. A house piece is passed on as its
// slot, because ExecuteMove clears nothing for a `from` of 0 and the slot would still show the
// piece. As a non-local move it does not pass the turn.
void CGame::ReplayMove(int c, int piece, int to) {
    const int from = m_cells.Piece(c, piece);
    m_cells.SetPiece(c, piece, to);
    ExecuteMove(from == 0 ? HouseSlot(c, piece) : from, to, c, false);
}

// Puts a client's copy into the starting position with no colour to move; TurnReceived opens a
// turn later. A starter outside the colours only drops the announcement.
void CGame::RemoteGameStart(int starter, bool isPublic) {
    auto& s = m_state;
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    for (int c = 0; c < kColours; ++c) {
        for (int i = 0; i < kPiecesPerColour; ++i)
            m_cells.SetPiece(c, i, 0);
        m_cells.SetDie(c, 0);
        s.g_finished[c] = false;
        s.g_computer[c] = false;
        s.g_lastDie[c] = 0;
        m_effects.SetDieFace(c, ico::kPersonIdle);
    }
    s.g_tries = 0;
    s.g_noWinnerYet = true;
    // The flag is only ever raised here, so a start that is not marked public does not cancel what
    // Welcomed set.
    if (isPublic)
        s.g_publicGame = true;
    s.g_onlineGame = true;
    if (starter >= 0 && starter < kColours)
        AnnounceStart(starter);
}

// Shows on this copy that the turn moved between colours, without opening a turn here. The ended
// colour keeps its last throw on display, so a 4 shows kPersonLastDie + 4. A `next` of kColours or
// more names nobody.
void CGame::RemoteTurnChange(int ended, int next) {
    auto& s = m_state;
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    m_effects.SetDieFace(ended, s.g_lastDie[ended] != 0 ? ico::kPersonLastDie + s.g_lastDie[ended]
                                                        : ico::kPersonIdle);
    if (next < kColours)
        m_effects.SetDieFace(next, ico::kComputerIdle);
}

// Opens the turn of colour `my` on this copy. A computer colour is driven by the timer, while a
// person is only shown the active face.
void CGame::TurnReceived(int my, int previous) {
    auto& s = m_state;
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    m_effects.SetDieFace(previous, s.g_lastDie[previous] != 0 ? ico::kPersonLastDie + s.g_lastDie[previous]
                                                              : ico::kPersonIdle);
    if (s.g_computer[my]) {
        m_effects.SetDieFace(my, ico::kComputerActive);
        m_effects.RestartComputerTimer(s.g_computerSpeedMs);
    } else {
        m_effects.SetDieFace(my, ico::kPersonActive);
    }
    // A die left from an earlier turn would let a click move a piece before the new throw.
    m_cells.SetDie(my, 0);
    s.g_tries = 0;
    s.g_turn[my] = true;
}

// Marking every colour finished makes NextUnfinished return -1 from here on.
void CGame::RemoteGameOver() {
    AnnounceAllHome();
    m_state.g_turn.fill(false);
    m_state.g_finished.fill(true);
}

// Takes over the server's state on joining. The undo history goes for the same reason as in
// SetNetRole, and noWinnerYet tells a client that joins late whether somebody has already won.
void CGame::Welcomed(bool isPublic, bool noWinnerYet) {
    if (isPublic)
        m_state.g_publicGame = true;
    m_state.g_netRole = kClient;
    m_undo.clear();
    m_state.connectionLost = false;
    m_state.g_noWinnerYet = noWinnerYet;
}

// g_lastDie is kept apart from the die so that the face can still show the throw after the turn
// has moved on.
void CGame::ApplyRemoteThrow(int c, int die, int tries) {
    m_cells.SetDie(c, die);
    m_state.g_lastDie[c] = static_cast<std::uint16_t>(die);
    m_state.g_tries = static_cast<std::uint16_t>(tries);
}

// Brings one colour in line with a received position. Unchanged pieces are skipped, and the others
// are replayed as non-local moves, so captures follow from the rules here too.
void CGame::ApplyRemotePieces(int c, const std::array<int, 4>& pieces, bool showFinished) {
    for (int i = 0; i < 4; ++i) {
        const int p = pieces[i];
        const int o = m_cells.Piece(c, i);
        if (o == p)
            continue;
        m_cells.SetPiece(c, i, p);
        if (p < 1000) {
            ExecuteMove(o == 0 ? HouseSlot(c, i) : o, p, c, false);
        } else if (showFinished) {
            // A marker does not say which goal field a piece reached, so piece i is drawn on goal
            // field i + 1 and the four together fill the row.
            m_effects.DrawField(GoalField(c, i + 1), bmp::kHousePiece + c, bmp::kSmallMask);
            m_effects.DrawField(HouseSlot(c, i), bmp::kEmptyHouse + c, bmp::kSmallMask);
            m_state.g_finished[c] = true;
        }
    }
}

} // namespace tavo

namespace tavo {

void CGame::SetComputer(int c, bool on) {
    m_state.g_computer[c] = on;
}

void CGame::SetComputerSpeed(unsigned intervalMs) {
    m_state.g_computerSpeedMs = intervalMs;
}

// Keeps the computer's interval at 500 ms or more and returns whether it had to be raised: 499
// becomes 500 and gives true, 500 gives false.
bool CGame::EnforcePublicSpeed() {
    if (m_state.g_computerSpeedMs >= 500)
        return false;
    m_state.g_computerSpeedMs = 500;
    return true;
}

void CGame::SetPlayerName(int c, std::string name) {
    m_state.g_playerName[c] = std::move(name);
}

void CGame::ResetPlayerName(int c) {
    m_state.g_playerName[c] = kDefaultPlayerName[c];
}

void CGame::ResetPlayerNames() {
    for (int c = 0; c < kColours; ++c)
        ResetPlayerName(c);
}

void CGame::SetNetRole(NetRole role) {
    m_state.g_netRole = role;
    // What this copy played alone cannot be taken back once others play along.
    if (role != kNotNetworked)
        m_undo.clear();
    m_state.connectionLost = false;
}

void CGame::SetPublicGame(bool isPublic) {
    m_state.g_publicGame = isPublic;
}

// Only a server gives up its role here. The pieces and g_turn stay as they are.
void CGame::ServerClosed() {
    m_state.g_onlineGame = false;
    m_state.g_remotePlays.fill(false);
    if (m_state.IsServer())
        m_state.g_netRole = kNotNetworked;
    ResetPlayerNames();
}

// Returns to local play with the pieces where they stand. With g_turn set for all colours and the
// first throw pending, no single colour is fixed as the next to play.
void CGame::LeaveNetwork() {
    auto& s = m_state;
    s.g_onlineGame = false;
    s.g_netRole = kNotNetworked;
    s.g_publicGame = false;
    ResetPlayerNames();
    s.g_turn.fill(true);
    s.g_firstThrowPending = true;
    s.connectionLost = false;
}

// Unlike LeaveNetwork this opens no turn, so Move refuses every colour. The connectionLost flag
// stays until a new role, a welcome or LeaveNetwork clears it.
void CGame::ConnectionLost() {
    auto& s = m_state;
    s.g_onlineGame = false;
    s.g_netRole = kNotNetworked;
    s.g_publicGame = false;
    ResetPlayerNames();
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    s.g_remoteTurnColour = -1;
    s.connectionLost = true;
    // No face may look as if a colour were still to throw.
    for (int c = 0; c < kColours; ++c)
        m_effects.SetDieFace(c, IdleFace(c));
}

} // namespace tavo
