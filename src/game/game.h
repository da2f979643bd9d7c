// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One game: the cells, the shared variables and the operations of turn flow, moves and computer player.
#pragma once

#include "game/board.h"
#include "game/cells.h"
#include "game/die.h"
#include "game/gameeffects.h"
#include "game/gamestate.h"
#include "game/levels.h"
#include "game/moveevaluator.h"
#include "game/snapshot.h"

#include <array>
#include <string>
#include <vector>

namespace tavo {

// Owns no window: every visible or networked effect goes to the IGameEffects it was given.
// Any number of games may exist side by side; none shares state with another.
class CGame {
public:
    explicit CGame(IGameEffects& effects, DieSource die = CRandomDie());
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // The cells and the shared variables, to read. They change only through the operations below
    // (and CGameSetup, which puts a test or a tool into a position directly).
    const CCellStore& Cells() const { return m_cells; }
    const GameState& State() const { return m_state; }
    void SetDieSource(DieSource die) { m_die = std::move(die); }
    // Where this game's effects go; the network replays use it as the rules do.
    IGameEffects& Effects() { return m_effects; }

    // Die buttons 1050..1053.
    bool OnDiceRed() { return ThrowDice(kRed); }
    bool OnDiceBlue() { return ThrowDice(kBlue); }
    bool OnDiceYellow() { return ThrowDice(kYellow); }
    bool OnDiceGreen() { return ThrowDice(kGreen); }
    bool OnDice(int colour) { return ThrowDice(colour); }

    // The whole throw of a colour; false when refused.
    bool ThrowDice(int colour);
    void RollDie(int dieCellId, int colour);
    void ComputeMovable(int colour, int die);
    // False when every colour has finished.
    bool PassTurn(int colour);
    void ResetGame();
    // What "Neu" does once the player has confirmed it.
    void OnGameNewConfirmed();
    // One tick of the computer-move timer (ID 2): at most one throw.
    void OnComputerTimer();
    // Whether a tick would do anything now: a computer colour throws, or the timer stops.
    bool ComputerTickActs() const;

    // Move requests for the piece of the colour on field `from`; true when executed.
    bool MoveRed(int from) { return Move(kRed, from); }
    bool MoveBlue(int from) { return Move(kBlue, from); }
    bool MoveYellow(int from) { return Move(kYellow, from); }
    bool MoveGreen(int from) { return Move(kGreen, from); }
    bool Move(int colour, int from);
    // The target cell has already been written; `local` is false when replaying another copy's move.
    void ExecuteMove(int from, int to, int colour, bool local);
    // Left button released at a client-area point; false leaves the click to the default handling.
    bool OnLButtonUp(Point point);

    // Choose and request a move with the die in the colour's cell; false when no piece was chosen.
    bool ComputerMoveRed() { return ComputerMove(kRed); }
    bool ComputerMoveBlue() { return ComputerMove(kBlue); }
    bool ComputerMoveYellow() { return ComputerMove(kYellow); }
    bool ComputerMoveGreen() { return ComputerMove(kGreen); }
    bool ComputerMove(int colour);
    // The computer player's view of the board for the colour, with the die in its cell.
    CMoveEvaluator Evaluate(int colour) const;
    // How strongly the computer plays a colour whenever it plays it; standard unless chosen. What
    // the level prepares is done here, not in the computer's first move.
    void SetComputerStrength(int colour, Strength strength) {
        PrepareLevel(strength);
        m_strength[colour] = strength;
    }
    Strength ComputerStrength(int colour) const { return m_strength[colour]; }

    // The rules of online games, used alike by the local game, the server and the client.
    // The first colour after `colour` that has not finished, or -1 when every colour has.
    int NextUnfinished(int colour) const;
    // The colour brought its last piece home: it is finished, and the chat says whether it won.
    // Each later finisher is worth 10 points less.
    void RecordFinish(int colour);
    // The colour's name in its own colour, then `rest` in the system colour, on a new chat line.
    void Announce(int colour, std::string_view rest);
    void AnnounceStart(int colour);
    void AnnounceAllHome();
    void AnnounceAllowPlay(int colour, bool plays);
    // Green's host takes a break (the computer plays) or plays again.
    void AnnounceHostBreak(bool playsAgain);
    void AnnounceEntered(int colour, std::string_view name);
    void AnnounceLeft(int colour);
    void AnnounceKicked(int colour);
    void AnnounceKickedBy(int colour, int kicker);
    // `member`: the new name is a logged-in one.
    void AnnounceRename(int colour, std::string_view old, std::string_view name, bool member);
    // A fresh online game on the server with `colour` beginning: the computer plays every seat
    // whose client does not; faces, chat, the start packets and the first turn.
    void StartOnlineGame(int colour);
    // Another copy's throw and pieces as they arrive. `showFinished`: a finished colour's pieces are
    // drawn in its goal and the colour counts as finished (a client hears of the finish this way).
    void ApplyRemoteThrow(int colour, int die, int tries);
    void ApplyRemotePieces(int colour, const std::array<int, 4>& pieces, bool showFinished);
    // On the server: the client playing `colour` ended its turn, `finished` when its last piece came
    // home. The turn goes to the next unfinished colour (its client, the host or the computer), or
    // the game ends.
    void RemoteTurnEnded(int colour, bool finished);
    // The one way the turn goes from `ended` to `next` on this copy: to its client, the host, the
    // computer or the person at this window, with the state, face and timer to match.
    void HandTurnTo(int ended, int next);

    // What a person sets: who the computer plays, how fast, the names.
    void SetComputer(int colour, bool on);
    void SetComputerSpeed(unsigned intervalMs);
    // Public games let the computer move no faster than 500 ms a move; true when it lowered the pace.
    bool EnforcePublicSpeed();
    void SetPlayerName(int colour, std::string name);
    // Back to "Spieler1".."Spieler4".
    void ResetPlayerName(int colour);
    void ResetPlayerNames();

    // The network role: a server opened or closed, a client welcomed or gone.
    void SetNetRole(NetRole role);
    void SetPublicGame(bool isPublic);
    // The server closed: no online game, no seat plays, the default names, no role.
    void ServerClosed();
    // The client's connection closed or was left: a local game can go on, any colour throws first.
    void LeaveNetwork();
    // The client's connection was lost: no role, the default names, and the board left as it stood,
    // with no colour to throw, so that nobody plays on it as if online.
    void ConnectionLost();

    // The server's seats. Returns whether the admitted seat's client plays its colour (it does unless
    // a game is running; then it only chats until the host allows it to play).
    bool SeatAdmitted(int seat, std::string name);
    void SeatStopsPlaying(int seat);
    // Green back to the host when no seat plays any more in a public game the computer played for it.
    void HandGreenBack();
    // The computer plays the seat's colour; a turn its client held is the computer's from now on,
    // and a die already thrown is moved at once.
    void ComputerTakesOver(int seat);
    // The host lets a seat's client play along, or only chat; false when refused (the last playing
    // client of a public game whose host is on a break), and then nothing changes.
    bool SeatAllowedToPlay(int seat, bool plays);
    // The host takes a break (the computer plays green) or plays again: announced to everybody.
    void SetHostBreak(bool onBreak);
    // A client's move, checked by the server: the piece goes to `to` as its client moved it.
    void ReplayMove(int colour, int piece, int to);

    // The client's mirror of the server's game.
    void RemoteGameStart(int colour, bool isPublic);
    void RemoteTurnChange(int ended, int next);
    // The server gives this client's colour the turn.
    void TurnReceived(int colour, int ended);
    void RemoteGameOver();
    // Admitted: the game's kind and whether anyone has won yet.
    void Welcomed(bool isPublic, bool noWinnerYet);

    // A game of this copy alone, put aside (to save it, or for the autosave) and taken up again.
    GameSnapshot Snapshot() const;
    // False, changing nothing, in a network role or for a snapshot no game can reach. Faces, board
    // and computer timer follow; the moves before it can no longer be taken back.
    bool Restore(const GameSnapshot& snapshot);
    // A person's moves in a game of this copy alone are taken back one after another, each to the
    // moment before it (its die thrown, the same faces to come), with the computer's throws and moves
    // since. Who plays what stays as chosen. Never in a network role; a new game forgets them.
    bool CanUndo() const;
    bool UndoPersonMove();
    static constexpr std::size_t kUndoDepth = 200;

    // The idle face of a colour's die button.
    int IdleFace(int colour) const;
    // The face that shows a colour's state now, after its player or computer flag may have changed.
    int CurrentFace(int colour) const;

private:
    friend class CGameSetup;
    // The turn is `next`'s from now on, held by its client or by this copy; the others have been told
    // already. A client gets its Turn.
    void GiveTurn(int next, int ended);
    // The movability states without storing them in g_movable.
    std::array<std::uint16_t, 4> Movability(int colour, int die) const;
    // ComputerMove once g_movable holds the colour's states for the die in its cell.
    bool ComputerMoveWithStates(int colour);
    int LevelComputerPiece(int colour) const;
    bool AllFinished() const;
    // The colour a tick of the computer-move timer picks, or -1.
    int TickColour() const;
    void ShowLastDieFace(int colour);
    // Before a person's move in a game of this copy alone: the point an undo returns to.
    void RecordUndoPoint(int colour);
    // `players`: also who plays what and how fast.
    void Apply(const GameSnapshot& snapshot, bool players);

    IGameEffects& m_effects;
    DieSource m_die;
    CCellStore m_cells;
    GameState m_state;
    std::array<Strength, 4> m_strength{};
    std::vector<GameSnapshot> m_undo;
};

} // namespace tavo
