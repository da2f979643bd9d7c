// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The relay: a client's throws, moves, turns, shouts and lines checked and made game operations;
// the game's events made messages.
#include "net/relay.h"

#include "game/imageids.h"
#include "game/movecheck.h"
#include "net/admission.h"
#include "net/netwindow.h"
#include "net/statemessages.h"

#include <QLoggingCategory>

#include <algorithm>

namespace tavo::net {

namespace {

Q_LOGGING_CATEGORY(lcRelay, "tavo.server", QtInfoMsg)

std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

CRelay::CRelay(CGame& game, INetWindow& window, const ServerOptions& options, CAdmission& admission)
    : m_game(game), m_window(window), m_options(options), m_admission(admission) {}

void CRelay::StartGameWith(int c) {
    // A number that is no colour is dropped without a notice.
    if (!IsColour(c))
        return;
    // Nobody sits at a computer host: with no client to play, a public game would be the computer's
    // alone.
    const GameState& st = m_game.State();
    // The notice is given before anything has changed, so the host can allow a client to play and
    // start again.
    if (m_options.computerHost && st.g_publicGame &&
        std::none_of(st.g_remotePlays.begin(), st.g_remotePlays.end(), [](bool plays) { return plays; }))
        return m_window.OnServerNotice(ServerNotice::AllComputerRefused);
    // The pace is settled before the game starts, but the host is told of it only at the end, when
    // the game is already under way.
    const bool slowed = m_game.State().g_publicGame && m_game.EnforcePublicSpeed();
    m_game.StartOnlineGame(c); // a computer host takes green over below, as a host would
    m_window.OnServerGameStarted();
    m_window.ClearChatInput();
    // Must follow the start, because LetComputerPlayGreen() does nothing while no online game
    // runs.
    if (m_options.computerHost)
        LetComputerPlayGreen();
    if (slowed)
        m_window.OnServerNotice(ServerNotice::PublicSpeedLowered);
}

void CRelay::LetComputerPlayGreen() {
    const GameState& st = m_game.State();
    // Makes a repeated call harmless: once the computer has green, neither the break nor the timer
    // is set again.
    if (st.g_computer[kGreen] || !st.g_onlineGame)
        return;
    m_game.SetHostBreak(true);
    m_game.Effects().SetDieFace(kGreen, m_game.CurrentFace(kGreen));
    m_game.Effects().RestartComputerTimer(st.g_computerSpeedMs);
}

void CRelay::ToggleAllowPlay(int s) {
    // The seat is checked before it is used as an index below.
    if (!IsSeat(s) || !m_admission.Admitted(s))
        return;
    // The wanted state, the opposite of the present one. The game may refuse it, so the window's
    // check mark is changed only after SeatAllowedToPlay() has agreed.
    const bool plays = !m_game.State().g_remotePlays[Index(s)];
    if (!m_game.SeatAllowedToPlay(s, plays)) {
        m_window.OnServerNotice(ServerNotice::AllComputerRefused);
        return;
    }
    m_window.OnAllowPlayChanged(s, plays);
}

void CRelay::SendChat(int colour, std::string_view text, int leaveOut) {
    m_admission.Broadcast(
        msg::ChatLine{colour, m_game.State().g_playerName[Index(colour)], std::string(text)}, leaveOut);
}

void CRelay::SendShout(int colour, int number) {
    m_admission.Broadcast(msg::Shout{number, colour});
}

void CRelay::SendHostRename(const std::string& oldName, const std::string& newName) {
    m_admission.Broadcast(msg::Rename{kHostColour, oldName, newName});
}

void CRelay::SendGuestbookNotice(int seat) {
    m_admission.SendTo(seat, msg::GuestbookNotice{});
}

// What the rules caused, as everybody else must learn it.
void CRelay::OnGameEvent(const GameEvent& event) {
    // One handler for each event type; an event added to the variant must get one here even if,
    // like TurnEnded, it sends nothing.
    std::visit(
        Overloaded{
            [this](const event::Thrown& e) {
                m_admission.Broadcast(msg::Dice{e.colour, e.die, e.tries});
            },
            [this](const event::Moved& e) {
                m_admission.Broadcast(msg::Pieces{e.colour, e.pieces});
            },
            [this](const event::TurnHanded& e) { m_admission.SendTurnChange(kAllSeats, e.ended, e.next); },
            [this](const event::TurnGiven& e) {
                m_admission.SendTo(e.seat, msg::Turn{e.seat, e.ended, e.tries});
            },
            [](const event::TurnEnded&) {}, // a client's
            [this](const event::Finished& e) { m_admission.Broadcast(msg::Finished{e.colour}); },
            [this](const event::AllHome&) { m_admission.Broadcast(msg::GameOver{}); },
            [this](const event::GameStarted& e) {
                m_admission.Broadcast(msg::GameStart{e.colour, e.isPublic});
            },
            [this](const event::HostBreak& e) { m_admission.Broadcast(msg::HostBreak{e.playsAgain}); },
            [this](const event::PlayAllowed& e) {
                m_admission.Broadcast(msg::AllowPlay{e.seat, e.plays});
            },
        },
        event);
}

void CRelay::On(int s, const msg::ShoutRequest& m) {
    if (!m_admission.Admitted(s) || m.number < 1 || m.number > 17)
        return Refuse(s, m, m_admission.Admitted(s) ? "no such shout" : "not admitted");
    // Admitted() asks whether the seat has joined, Admit() whether the flood guard lets one more
    // shout through. A shout stopped by the guard is dropped without being reported as refused.
    if (!m_admission.Admit(s, CFloodGuard::Kind::Shout))
        return;
    SendShout(s, m.number);
    m_window.PlayShout(m.number, s);
}

void CRelay::On(int s, const msg::KickRequest& m) {
    if (!m_admission.Admitted(s) || !m_admission.Moderator(s))
        return Refuse(s, m, "not a moderator");
    // A moderator naming an empty seat or a number that is no seat gets no answer, and nothing is
    // reported. IsSeat() comes first because the number is taken from the packet as sent.
    if (IsSeat(m.seat) && m_admission.SeatUsed(m.seat))
        m_admission.RemoveClient(m.seat, true, s);
}

void CRelay::On(int s, const msg::AddressesRequest& m) {
    if (!m_admission.Admitted(s) || !m_admission.Moderator(s))
        return Refuse(s, m, "not a moderator");
    // Only the moderator who asked gets the list.
    m_admission.SendTo(s, AddressesFor(m_admission.Seats(), s));
}

void CRelay::Refuse(int s, const ClientMessage& message, std::string_view reason) {
    // Tells the window only: the client gets no answer and keeps its seat.
    m_window.OnPacketRefused(s, Letter(message), reason);
}

// Only the admitted client that plays the colour and holds its turn may speak for it.
bool CRelay::HoldsTurn(int s, int colour) const {
    const GameState& st = m_game.State();
    // Admission is tested first, so the seat is not used as an index before that. Seat and colour
    // must be the same number: seat 1 can speak for colour 1 alone, and only while the remote turn
    // is 1.
    return m_admission.Admitted(s) && st.g_remotePlays[Index(s)] && st.g_remoteTurnColour == s && colour == s;
}

void CRelay::On(int s, const msg::Dice& m) {
    if (!HoldsTurn(s, m.colour))
        return Refuse(s, m, "not its turn");
    // The number is later added to an image id, so a die outside 1 to 6 must not get past this
    // point.
    if (m.die < 1 || m.die > 6)
        return Refuse(s, m, "no such die");
    const int c = m.colour;
    // The throw is entered into the game first; SendDice() is given only the colour, not the
    // number thrown.
    m_game.ApplyRemoteThrow(c, m.die, m.tries);
    m_admission.SendDice(kAllSeats, c, s);
    // The image ids follow each other from a base: a 4 thrown by a person shows kPersonLastDie +
    // 4.
    m_game.Effects().SetDieFace(
        c, (m_game.State().g_computer[Index(c)] ? ico::kComputerLastDie : ico::kPersonLastDie) + m.die);
}

void CRelay::On(int s, const msg::Pieces& m) {
    const int c = m.colour;
    if (!HoldsTurn(s, c))
        return Refuse(s, m, "not its turn");
    // The position before the move is read from the server's own board, and the die below as well.
    // The client supplies only the position after it.
    OwnPieces own{};
    for (int i = 0; i < 4; ++i)
        own[Index(i)] = m_game.Cells().Piece(c, i);
    const OwnPieces& after = m.fields;
    // Only the one move its die allows, as the rules would have made it, is replayed and relayed.
    const GameState& st = m_game.State();
    // A colour that has finished may not move at all. Otherwise the result is the index of the one
    // piece whose move explains the reported position, or nothing.
    const auto moved = st.g_finished[Index(c)]
                           ? std::nullopt
                           : ReportedMovePiece(own, c, m_game.Cells().Die(c), st.g_tries != 0, after);
    if (!moved) {
        qCInfo(lcRelay) << "seat" << s << "reported a move the rules do not allow:" << after[0] << after[1]
                        << after[2] << after[3] << "die" << m_game.Cells().Die(c);
        return Refuse(s, m, "not a move the rules allow");
    }
    // Only the moved piece and its new field are taken over from the report; the others already
    // match the board.
    m_game.ReplayMove(c, *moved, after[Index(*moved)]);
    for (int n = 0; n < 3; ++n)
        m_admission.SendPieces(kAllSeats, s, s);
}

void CRelay::On(int s, const msg::Say& m) {
    // Left to right: the flood guard is asked only for an admitted seat. Lines failing either test
    // vanish without a refusal.
    if (!m_admission.Admitted(s) || !m_admission.Admit(s, CFloodGuard::Kind::Chat))
        return;
    // A typed line holds no control characters; a received one must not break lines here or there.
    const std::string text = WithoutControls(m.text);
    // The speaker is the seat the line came from, never a number in the packet, so a client cannot
    // talk under another colour. The cleaned text is used both for the clients and for the host's
    // window.
    SendChat(s, text);
    m_window.AppendLine("(" + m_game.State().g_playerName[Index(s)] + ") " + text,
                        m_game.State().g_textColour[Index(s)], true);
}

void CRelay::On(int s, const msg::TurnOver& m) {
    // The message names no colour, so the seat stands for both: a client can end only its own
    // turn.
    if (!HoldsTurn(s, s))
        return Refuse(s, m, "not its turn");
    OwnPieces own{};
    for (int i = 0; i < 4; ++i)
        own[Index(i)] = m_game.Cells().Piece(s, i);
    // A finish counts only with every piece in the goal row on this board.
    const bool finished = m.finished && AllHome(own, s);
    // A finish the board does not bear out is logged but not refused. The turn still ends, as an
    // ordinary one, so the game does not wait for this client.
    if (m.finished && !finished)
        qCInfo(lcRelay) << "seat" << s << "reported a finish without its pieces home";
    m_game.RemoteTurnEnded(s, finished);
}

} // namespace tavo::net
