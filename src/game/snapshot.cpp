// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a local game aside and taking it up again, and taking back a person's moves.
#include "game/snapshot.h"

#include "game/game.h"

#include <algorithm>
#include <numeric>

namespace tavo {

namespace {

// Copies a local game out of CGame and puts it back, for saved games as for undo. Snapshot reads
// the board cells and the state; Apply writes them back and then works out again what a snapshot
// does not hold: the movable states, the die faces and the timer. Restore takes a snapshot only
// after ImpossiblePart has found nothing wrong, while the undo list holds snapshots the game took
// itself and skips that check. The names here must match the save file's keys, because
// ReadSaveFile finds the line of a problem by them.
constexpr std::array<std::string_view, kColours> kColourKey{"red", "blue", "yellow", "green"};

bool PieceFieldOk(int c, int v) {
    return v == 0 || IsTrackField(v) || IsGoalField(c, v) || v == FinishedMarker(c);
}

// trackOwner remembers which colour was met on each track field, -1 for none. Goal fields need no
// such entry, since PieceFieldOk accepts only those of the piece's own colour.
std::optional<std::string_view> ImpossiblePieces(const GameSnapshot& s) {
    std::array<int, kTrackFields + 1> trackOwner{};
    trackOwner.fill(-1);
    for (int c = 0; c < kColours; ++c) {
        const OwnPieces& own = s.pieces[static_cast<std::size_t>(c)];
        const auto markers = std::count(own.begin(), own.end(), FinishedMarker(c));
        // Finished markers come for all four pieces or for none, and four of them must go with the
        // finished flag. Three markers name the colour; four without the flag name "finished".
        if (markers != 0 && markers != kPiecesPerColour)
            return kColourKey[static_cast<std::size_t>(c)];
        if ((markers == kPiecesPerColour) != s.finished[static_cast<std::size_t>(c)])
            return "finished";
        for (int i = 0; i < kPiecesPerColour; ++i) {
            const int v = own[static_cast<std::size_t>(i)];
            if (!PieceFieldOk(c, v))
                return kColourKey[static_cast<std::size_t>(c)];
            if (v == 0 || v == FinishedMarker(c))
                continue;
            // Two own pieces never share a field; a foreign one would have been sent home.
            if (std::count(own.begin(), own.end(), v) > 1)
                return kColourKey[static_cast<std::size_t>(c)];
            if (IsTrackField(v)) {
                // Two pieces of one colour were ruled out above, so an owner found here is another
                // colour. The problem is reported for the later of the two.
                if (trackOwner[static_cast<std::size_t>(v)] >= 0)
                    return kColourKey[static_cast<std::size_t>(c)];
                trackOwner[static_cast<std::size_t>(v)] = c;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> ImpossibleTurn(const GameSnapshot& s) {
    const auto holders = std::count(s.turn.begin(), s.turn.end(), true);
    const bool allFinished = std::all_of(s.finished.begin(), s.finished.end(), [](bool f) { return f; });
    // In the opening all colours hold the turn; afterwards exactly one does, or none once all have
    // finished, which is how PassTurn leaves the last turn.
    if (s.firstThrowPending ? holders != kColours : holders > 1 || (holders == 0 && !allFinished))
        return "turn";
    for (int c = 0; c < kColours && !s.firstThrowPending; ++c)
        if (s.turn[static_cast<std::size_t>(c)] && s.finished[static_cast<std::size_t>(c)])
            return "turn";
    if (s.tries > 3 || (s.tries > 0 && s.firstThrowPending))
        return "tries";
    for (int c = 0; c < kColours; ++c) {
        const int die = s.dice[static_cast<std::size_t>(c)];
        // Only the colour at the turn has a die in its cell, the one it threw last.
        if (die < 0 || die > 6 || (die != 0 && (s.firstThrowPending || !s.turn[static_cast<std::size_t>(c)])))
            return "dice";
        const int last = s.lastDie[static_cast<std::size_t>(c)];
        // Passing the turn empties the cell but keeps the last die, so the two must agree only
        // while the cell holds a number.
        if (last > 6 || (die != 0 && last != die))
            return "last_dice";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> ImpossiblePart(const GameSnapshot& s) {
    if (const auto part = ImpossiblePieces(s))
        return part;
    if (const auto part = ImpossibleTurn(s))
        return part;
    if (s.computerSpeedMs < 1 || s.computerSpeedMs > 60000)
        return "speed_ms";
    for (int c = 0; c < kColours; ++c) {
        const auto& faces = s.diceStats[static_cast<std::size_t>(c)];
        // Each throw adds one to a face and one to the throw count. The 0 makes the sum an int, so
        // it does not wrap at 65535 as the counters would: six full faces give 393210.
        if (std::accumulate(faces.begin(), faces.end(), 0) != s.throwCount[static_cast<std::size_t>(c)])
            return "throws";
    }
    if (s.die && s.die->draws > CRandomDie::kMaxDraws)
        return "die";
    return std::nullopt;
}

GameSnapshot CGame::Snapshot() const {
    const GameState& s = m_state;
    GameSnapshot snapshot;
    for (int c = 0; c < kColours; ++c) {
        for (int i = 0; i < kPiecesPerColour; ++i)
            snapshot.pieces[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = m_cells.Piece(c, i);
        snapshot.dice[static_cast<std::size_t>(c)] = m_cells.Die(c);
    }
    snapshot.turn = s.g_turn;
    snapshot.firstThrowPending = s.g_firstThrowPending;
    snapshot.tries = s.g_tries;
    snapshot.lastDie = s.g_lastDie;
    snapshot.finished = s.g_finished;
    snapshot.computer = s.g_computer;
    snapshot.strength = m_strength;
    snapshot.computerSpeedMs = s.g_computerSpeedMs;
    snapshot.diceStats = s.g_diceStats;
    snapshot.throwCount = s.g_throwCount;
    if (const auto* die = m_die.target<CRandomDie>())
        snapshot.die = die->State();
    return snapshot;
}

// Everything that can fail comes before the first change, so a refused snapshot leaves the game as
// it was. Without a die state the current die stays. The undo points belong to the game being
// replaced and are dropped.
bool CGame::Restore(const GameSnapshot& snapshot) {
    if (m_state.g_netRole != kNotNetworked || ImpossiblePart(snapshot))
        return false;
    if (snapshot.die) {
        auto die = CRandomDie::FromState(*snapshot.die);
        if (!die)
            return false;
        m_die = *die;
    }
    m_undo.clear();
    Apply(snapshot, true);
    return true;
}

// With `players` false, as for undo, the computer flags, strengths and speed stay as they are.
void CGame::Apply(const GameSnapshot& snapshot, bool players) {
    GameState& s = m_state;
    for (int c = 0; c < kColours; ++c) {
        for (int i = 0; i < kPiecesPerColour; ++i)
            m_cells.SetPiece(c, i, snapshot.pieces[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]);
        m_cells.SetDie(c, snapshot.dice[static_cast<std::size_t>(c)]);
    }
    s.g_turn = snapshot.turn;
    s.g_firstThrowPending = snapshot.firstThrowPending;
    s.g_tries = snapshot.tries;
    s.g_lastDie = snapshot.lastDie;
    s.g_finished = snapshot.finished;
    if (players) {
        s.g_computer = snapshot.computer;
        m_strength = snapshot.strength;
        for (const Strength level : m_strength)
            PrepareLevel(level);
        s.g_computerSpeedMs = snapshot.computerSpeedMs;
    }
    s.g_diceStats = snapshot.diceStats;
    s.g_throwCount = snapshot.throwCount;
    s.g_remoteTurnColour = -1;
    s.g_movable.fill(0);
    // ComputeMovable reads the pieces from the cells, so they have to be in place first. At most
    // one colour has both turn and die, hence the single g_movable is enough.
    for (int c = 0; c < kColours; ++c)
        if (s.g_turn[static_cast<std::size_t>(c)] && m_cells.Die(c) != 0)
            ComputeMovable(c, m_cells.Die(c));
    // CurrentFace reads the turn, the last die, the computer flags and g_remoteTurnColour, so the
    // faces come after all of these.
    for (int c = 0; c < kColours; ++c)
        m_effects.SetDieFace(c, CurrentFace(c));
    m_effects.RedrawBoard();
    m_effects.RestartComputerTimer(s.g_computerSpeedMs);
}

// Keeps the state as it is at the call, so it has to be called before the person's move changes
// the board. With kUndoDepth points stored, the oldest gives way.
void CGame::RecordUndoPoint(int colour) {
    if (m_state.g_netRole != kNotNetworked || m_state.g_computer[static_cast<std::size_t>(colour)])
        return;
    if (m_undo.size() == kUndoDepth)
        m_undo.erase(m_undo.begin());
    m_undo.push_back(Snapshot());
}

bool CGame::CanUndo() const {
    return m_state.g_netRole == kNotNetworked && !m_undo.empty();
}

bool CGame::UndoPersonMove() {
    if (!CanUndo())
        return false;
    // A copy, because pop_back destroys the element that back() refers to.
    const GameSnapshot before = m_undo.back();
    m_undo.pop_back();
    if (before.die)
        if (auto die = CRandomDie::FromState(*before.die))
            m_die = *die;
    // Who plays what stays as chosen since.
    Apply(before, false);
    return true;
}

} // namespace tavo
