// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of online games: finishing, the announcements, the start, handing a client's turn on,
// and the moves of other copies.
#include "game/game.h"
#include "game/imageids.h"

namespace tavo {

int CGame::NextUnfinished(int c) const {
    int next = NextColour(c);
    for (int k = 0; k < kColours && m_state.g_finished[next]; ++k)
        next = NextColour(next);
    return m_state.g_finished[next] ? -1 : next;
}

void CGame::Announce(int c, std::string_view rest) {
    m_effects.AppendLine(m_state.g_playerName[c], m_state.g_textColour[c], true);
    m_effects.AppendLine(rest, m_state.g_systemColour, false);
}

void CGame::RecordFinish(int c) {
    auto& s = m_state;
    s.g_finished[c] = true;
    if (s.g_noWinnerYet) {
        s.g_noWinnerYet = false;
        Announce(c, " hat das Spiel gewonnen! Herzlichen Glückwunsch!");
    } else {
        s.g_finishPoints -= 10;
        Announce(c, " hat alle Figuren nach Hause gebracht!");
    }
}

void CGame::AnnounceStart(int c) {
    const auto& s = m_state;
    m_effects.AppendLine("Spiel wurde gestartet. ", s.g_systemColour, true);
    m_effects.AppendLine(s.g_playerName[c], s.g_textColour[c], false);
    m_effects.AppendLine(" beginnt.", s.g_systemColour, false);
}

void CGame::AnnounceAllHome() {
    m_effects.AppendLine("Alle Figuren wurden sicher ins Ziel gezogen!", m_state.g_systemColour, true);
}

void CGame::AnnounceAllowPlay(int c, bool plays) {
    Announce(c, plays ? " spielt jetzt auch mit." : " kann jetzt nur noch chatten.");
}

void CGame::AnnounceHostBreak(bool playsAgain) {
    Announce(kGreen, playsAgain ? " spielt jetzt wieder mit." : " macht eine kurze Pause.");
}

void CGame::AnnounceEntered(int c, std::string_view name) {
    m_effects.AppendLine(name, m_state.g_textColour[c], true);
    m_effects.AppendLine(" hat das Spiel betreten.", m_state.g_systemColour, false);
}

void CGame::AnnounceLeft(int c) {
    Announce(c, " hat das Spiel verlassen.");
}

void CGame::AnnounceKicked(int c) {
    Announce(c, " wurde vom Server gekickt.");
}

void CGame::AnnounceKickedBy(int c, int kicker) {
    const auto& s = m_state;
    Announce(c, " wurde von ");
    m_effects.AppendLine(s.g_playerName[kicker], s.g_textColour[kicker], false);
    m_effects.AppendLine(" gekickt.", s.g_systemColour, false);
}

void CGame::AnnounceRename(int c, std::string_view old, std::string_view name, bool member) {
    const auto& s = m_state;
    m_effects.AppendLine(old, s.g_textColour[c], true);
    m_effects.AppendLine(" heißt jetzt ", s.g_systemColour, false);
    m_effects.AppendLine(name, s.g_textColour[c], false);
    if (member)
        m_effects.AppendLine(" [Member]", s.g_systemColour, false);
}

void CGame::StartOnlineGame(int c) {
    auto& s = m_state;
    ResetGame();
    s.g_turn.fill(false);
    s.g_noWinnerYet = true;
    s.g_firstThrowPending = false;
    s.g_finishPoints = 40;
    s.g_remoteTurnColour = c;
    s.g_computer[kGreen] = false;
    for (int seat = 0; seat < 3; ++seat)
        s.g_computer[seat] = !s.g_remotePlays[seat];
    AnnounceStart(c);
    for (int k = 0; k < kColours; ++k)
        m_effects.SetDieFace(k, IdleFace(k));
    m_effects.SetDieFace(c, s.g_computer[c] ? ico::kComputerActive : ico::kPersonActive);
}

void CGame::TakeTurnOver(int c, bool finished, ITurnRelay& relay) {
    auto& s = m_state;
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    if (finished) {
        RecordFinish(c);
        relay.Finished(c);
        if (s.g_publicGame && s.g_remotePlays[c])
            m_effects.StartFinishPoints(c, s.g_finishPoints);
    }
    const int next = NextUnfinished(c);
    if (next < 0) {
        AnnounceAllHome();
        relay.GameOver();
        s.g_remoteTurnColour = -1;
        return;
    }
    if (s.g_computer[next]) {
        m_effects.SetDieFace(next, ico::kComputerActive);
        m_effects.RestartComputerTimer(s.g_computerSpeedMs);
    } else {
        m_effects.SetDieFace(next, ico::kPersonActive);
    }
    relay.TurnChange(c, next);
    if (next < 3 && s.g_remotePlays[next]) {
        relay.Turn(next, c);
        s.g_remoteTurnColour = next;
    } else {
        m_cells.SetDie(next, 0);
        s.g_tries = 0;
        s.g_remoteTurnColour = -1;
        s.g_turn[next] = true;
    }
}

void CGame::ApplyRemoteThrow(int c, int die, int tries) {
    m_cells.SetDie(c, die);
    m_state.g_lastDie[c] = static_cast<std::uint16_t>(die);
    m_state.g_tries = static_cast<std::uint16_t>(tries);
}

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
            m_effects.DrawField(GoalField(c, i + 1), bmp::kHousePiece + c, bmp::kSmallMask);
            m_effects.DrawField(HouseSlot(c, i), bmp::kEmptyHouse + c, bmp::kSmallMask);
            m_state.g_finished[c] = true;
        }
    }
}

} // namespace tavo
