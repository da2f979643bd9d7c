// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Move rules: requests, execution with captures and finishing, and picking a piece with the mouse.
#include "game/game.h"
#include "game/imageids.h"

#include <algorithm>
#include <cstdint>

namespace tavo {

// Every check comes before the first change, so a refusal leaves the pieces and the undo history
// as they were. `from` is a field value, not a piece index.
bool CGame::Move(int c, int from) {
    const int d = m_cells.Die(c);
    if (!m_state.g_turn[c])
        return false;
    // ExecuteMove zeroes g_tries while a six keeps the turn, so without this test the same six
    // could be played twice.
    if (d == 6 && m_state.g_tries == 0)
        return false; // this six has been used; throw first
    OwnPieces own{};
    for (int i = 0; i < 4; ++i)
        own[i] = m_cells.Piece(c, i);
    const auto to = MoveTarget(own, c, from, d);
    if (!to)
        return false;
    // The undo point has to be taken before SetPiece overwrites the old position.
    RecordUndoPoint(c);
    const auto piece = std::find(own.begin(), own.end(), from);
    m_cells.SetPiece(c, static_cast<int>(piece - own.begin()), *to);
    ExecuteMove(from, *to, c, true);
    return true;
}

// Callers have already stored `to` in the cells. This draws the move and sends captured pieces
// home; only a local move goes on to finish the colour and pass the turn. A `from` of 0 means
// there is no field to clear, and it also leaves g_tries alone.
void CGame::ExecuteMove(int from, int to, int c, bool local) {
    auto& s = m_state;
    const int d = m_cells.Die(c);
    if (from != 0)
        s.g_tries = 0;
    if (IsGoalField(c, to) || IsHouseSlot(c, to))
        m_effects.DrawField(to, bmp::kHousePiece + c, bmp::kSmallMask);
    else
        m_effects.DrawField(to, bmp::kTrackPiece + c, bmp::kTrackMask);
    if (from != 0) {
        if (IsStartField(from))
            m_effects.DrawField(from, bmp::kStartField + from / 10, bmp::kTrackMask);
        else if ((IsGoalField(c, from) && from != GoalField(c, 4)) || IsHouseSlot(c, from))
            m_effects.DrawField(from, bmp::kEmptyHouse + c, bmp::kSmallMask);
        else
            m_effects.DrawField(from, bmp::kEmptyTrack, bmp::kTrackMask);
    }

    // Goal fields, house and finished values are per colour, so only track pieces can meet.
    const bool reportsCaptures = s.g_publicGame && s.IsServer() && s.PlayedByPerson(c);
    // An own piece on field 12 sets bit 12, so one shift tests an opposing piece against all own
    // track pieces. Field numbers must stay below 64.
    std::uint64_t ownFields = 0; // bit v set when an own piece stands on track field v
    for (int i = 0; i < 4; ++i)
        if (IsTrackField(m_cells.Piece(c, i)))
            ownFields |= std::uint64_t{1} << m_cells.Piece(c, i);
    for (int k = 0; k < kColours; ++k) {
        for (int m = 0; m < 4 && k != c; ++m) {
            const int v = m_cells.Piece(k, m);
            if (!IsTrackField(v) || !(ownFields >> v & 1))
                continue;
            m_cells.SetPiece(k, m, 0);
            m_effects.DrawField(HouseSlot(k, m), bmp::kHousePiece + k, bmp::kSmallMask);
            if (reportsCaptures)
                m_effects.StartCapturePoints(c);
        }
    }

    if (s.g_onlineGame) {
        if (!local)
            return;
        // Sent after the captures but before finished markers replace the goal fields, so the
        // event carries the fields the pieces really reached.
        if (!s.g_finished[c])
            m_effects.OnGameEvent(event::Moved{
                c, {m_cells.Piece(c, 0), m_cells.Piece(c, 1), m_cells.Piece(c, 2), m_cells.Piece(c, 3)}});
    }
    if (!local)
        return;

    const int goalStart = GoalField(c, 1);
    // Values from 1000 up are finished markers; testing piece 0 keeps a colour from finishing
    // twice.
    bool justFinished = m_cells.Piece(c, 0) < 1000;
    for (int i = 0; i < 4; ++i)
        justFinished = justFinished && m_cells.Piece(c, i) >= goalStart;
    if (justFinished) {
        for (int i = 0; i < 4; ++i)
            m_cells.SetPiece(c, i, FinishedMarker(c));
        s.g_finished[c] = true;
        if (s.IsServer() && s.g_onlineGame) {
            // RecordFinish may lower g_finishPoints, so it must run before the points are handed
            // out.
            RecordFinish(c);
            m_effects.OnGameEvent(event::Finished{c});
            if (s.g_publicGame && s.PlayedByPerson(c))
                m_effects.StartFinishPoints(c, s.g_finishPoints);
        }
    }
    // A six keeps the turn unless it brought the last piece home.
    if (justFinished || (d >= 1 && d <= 5 && from != 0))
        PassTurn(c);
}

bool CGame::OnLButtonUp(Point p) {
    if (p.x > 172 && p.x < 242 && p.y > 188 && p.y < 238) {
        m_effects.OpenPlayerStats();
        return true;
    }
    const auto inside = [p](int field) {
        const auto corner = g_fieldXY[field];
        return corner && p.x > corner->x && p.x < corner->x + kTrackImageSize && p.y > corner->y &&
               p.y < corner->y + kTrackImageSize;
    };
    for (int n = 1; n <= kTrackFields; ++n) {
        if (!inside(n))
            continue;
        // The first colour with a die showing gets the click, which counts as handled even when
        // Move refuses it.
        for (int c = 0; c < kColours; ++c) {
            if (m_cells.Die(c) != 0) {
                Move(c, n);
                return true;
            }
        }
    }
    static constexpr std::array<int, 4> kGoalOrder{kBlue, kYellow, kGreen, kRed};
    for (int c : kGoalOrder) {
        // The fourth goal field is the end of the row, so a piece there has nowhere to go.
        for (int k = 1; k <= 3; ++k) {
            if (inside(GoalField(c, k)) && m_cells.Die(c) != 0) {
                Move(c, GoalField(c, k));
                return true;
            }
        }
    }
    return false;
}

} // namespace tavo
