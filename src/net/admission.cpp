// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seat table: offers, join answers, names and tokens, renames, locks, seats leaving.
#include "net/admission.h"

#include "net/hostlookup.h"
#include "net/netwindow.h"
#include "net/roster.h"
#include "net/seattransport.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tavo::net {

namespace {

// Takes a client from its connection to its departure over a table of three seats. A connection is
// refused, held or offered a seat; the join answer leads to admission, for a named player in a
// public game by way of a name check. A client that leaves or is removed goes through FreeSeat.
// The seat's state steers all this: SendTo skips a Free seat, and several handlers drop a call
// that comes in the wrong state. Offers, kept seats and both guards read the same clock, and
// RecountSeats has to run after a state change, not before it.
Q_LOGGING_CATEGORY(lcAdmission, "tavo.server", QtInfoMsg)

} // namespace

// The options are held by reference and must outlive this object. The timers are its children and
// stay with their seat number for good; they are started and stopped, not made anew for a
// connection.
CAdmission::CAdmission(CGame& game, INetWindow& window, CRoster& roster, IHostLookup& lookup,
                       const ServerOptions& options, CSeatTransport& transport, QObject* parent)
    : QObject(parent), m_game(game), m_window(window), m_roster(roster), m_lookup(lookup), m_options(options),
      m_transport(transport), m_squat(m_options.squat) {
    m_clock.start();
    for (int s = 0; s < kSeats; ++s) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(m_options.joinTimeoutMs);
        // The timer knows a seat number, not a connection, so it has to be stopped when an offer
        // ends or moves; otherwise it could cut short the next offer on the same seat.
        connect(timer, &QTimer::timeout, this, [this, s] { JoinTimeout(s); });
        m_seats[Index(s)].joinTimer = timer;
    }
}

// Touches the table and the game but neither the connections nor the serials, which go on counting
// across a reset.
void CAdmission::Reset() {
    for (int s = 0; s < kSeats; ++s) {
        Seat& seat = m_seats[Index(s)];
        seat.joinTimer->stop();
        seat.state = SeatState::Free;
        seat.address.clear();
        // With no lookup number here, a host name that arrives late no longer matches the seat and
        // is dropped.
        seat.lookupId = -1;
        seat.moderator = false;
        seat.pendingName.clear();
        seat.pendingToken.clear();
        m_game.SeatStopsPlaying(s);
    }
    m_kept.fill(std::nullopt);
    m_nextSeat = 1;
    m_lockedForAll = false;
    m_lockedForAnonymous = false;
}

// The flag lives here and in the roster, so both are set together. It matters beyond display:
// RemoveClient leaves a moderator seated.
void CAdmission::SetModerator(int seat, bool moderator) {
    m_seats[Index(seat)].moderator = moderator;
    m_roster.SetModerator(seat, moderator);
}

// Counts offered and authenticating seats too, so three unanswered offers already make a full
// server.
int CAdmission::ClientCount() const {
    int count = 0;
    for (const Seat& seat : m_seats)
        count += seat.state != SeatState::Free;
    return count;
}

void CAdmission::ToggleLockAnonymous() {
    const GameState& st = m_game.State();
    // The lock is tested when a join answer arrives, so it stops anonymous players who hold an
    // offer but leaves those already seated alone.
    m_lockedForAnonymous = !m_lockedForAnonymous;
    m_window.AppendLine((m_lockedForAnonymous ? tr("Das Spiel wurde für anonyme Spieler abgesperrt.")
                                              : tr("Das Spiel wurde für alle Spieler aufgesperrt."))
                            .toStdString(),
                        st.g_systemColour, true);
    m_window.OnLocksChanged(m_lockedForAll, m_lockedForAnonymous);
    Broadcast(msg::AnonymousLock{m_lockedForAnonymous});
}

void CAdmission::ToggleLockAll() {
    const GameState& st = m_game.State();
    // This lock is tested when a connection arrives and not again at the join answer: who was
    // offered a seat before the lock can still take it.
    m_lockedForAll = !m_lockedForAll;
    m_window.AppendLine((m_lockedForAll ? tr("Der Server wurde für alle Spieler abgesperrt.")
                                        : tr("Der Server wurde für alle Spieler aufgesperrt."))
                            .toStdString(),
                        st.g_systemColour, true);
    m_window.OnLocksChanged(m_lockedForAll, m_lockedForAnonymous);
    Broadcast(msg::ServerLock{m_lockedForAll});
}

void CAdmission::ShowClientAddresses() {
    const GameState& st = m_game.State();
    if (ClientCount() > 0) {
        m_window.AppendLine(tr("Angemeldete Clients:").toStdString(), st.g_systemColour, true);
        for (int s = 0; s < kSeats; ++s)
            if (SeatUsed(s))
                m_window.AppendLine(m_seats[Index(s)].address, st.g_textColour[Index(s)], true);
    } else {
        m_window.AppendLine(tr("Im Moment sind keine Clients angemeldet.").toStdString(), st.g_systemColour,
                            true);
    }
    m_window.ClearChatInput();
}

// A copy for the message builders. A freed seat keeps its last address, so an address means
// something only where used is set.
SeatTable CAdmission::Seats() const {
    SeatTable table;
    for (int s = 0; s < kSeats; ++s) {
        table.used[Index(s)] = SeatUsed(s);
        table.address[Index(s)] = m_seats[Index(s)].address;
    }
    return table;
}

// IsSeat comes first because SeatUsed indexes the table unchecked. A message to a free seat or to
// a number that is no seat is dropped without a word.
void CAdmission::SendTo(int seat, const ServerMessage& message) {
    if (IsSeat(seat) && SeatUsed(seat))
        m_transport.Write(seat, Encode(message));
}

void CAdmission::Broadcast(const ServerMessage& message, int leaveOut) {
    // Encoded once, so all recipients get the same bytes.
    const WirePacket packet = Encode(message);
    for (int seat : Recipients(Seats(), kAllSeats, leaveOut))
        m_transport.Write(seat, packet);
}

// A broadcast may leave a seat out, worked out from the game's state; a single seat gets the
// message regardless.
void CAdmission::SendTurnChange(int dest, int ended, int next) {
    const msg::TurnChange change{ended, next};
    if (dest == kAllSeats)
        Broadcast(change, TurnChangeLeavesOut(m_game.State(), ended, next));
    else
        SendTo(dest, change);
}

void CAdmission::SendDice(int dest, int colour, int leaveOut) {
    // A colour without dice to report sends nothing at all. For a single seat leaveOut has no
    // effect.
    if (const auto dice = DiceOf(m_game.Cells(), m_game.State(), colour))
        dest == kAllSeats ? Broadcast(*dice, leaveOut) : SendTo(dest, *dice);
}

void CAdmission::SendPieces(int dest, int colour, int leaveOut) {
    if (const auto pieces = PiecesOf(m_game.Cells(), colour))
        dest == kAllSeats ? Broadcast(*pieces, leaveOut) : SendTo(dest, *pieces);
}

// After Kick the caller must stop handling the message, as the seat may already be free and its
// name reset.
FloodVerdict CAdmission::Judge(int s, CFloodGuard::Kind kind) {
    const FloodVerdict verdict = m_seats[Index(s)].flood.Admit(kind, m_clock.elapsed());
    if (verdict == FloodVerdict::Kick) {
        // Kept out for a while, or it would be back at once and flood everybody's chat with
        // its entries and kicks.
        qCInfo(lcAdmission) << "seat" << s << "kicked for flooding";
        m_squat.Flooded(m_seats[Index(s)].peer, m_clock.elapsed());
        RemoveClient(s, true, -1);
    }
    return verdict;
}

// An honest client answers its offer within a round trip; on a full server an offer unanswered
// for longer than a repeat offender's time gives way to a newcomer, as if it had run out.
int CAdmission::StaleOffer() const {
    // The shorter of the two times counts. With a time-out of 10000 ms and a repeat time of 3000
    // ms, an offer can be displaced once more than 3000 ms have passed.
    const std::int64_t limit =
        std::min<std::int64_t>(m_options.joinTimeoutMs, m_options.squat.repeatAnswerMs);
    int oldest = -1;
    for (int s = 0; s < kSeats; ++s) {
        const Seat& seat = m_seats[Index(s)];
        if (seat.state == SeatState::Offered && m_clock.elapsed() - seat.offeredAtMs > limit &&
            (oldest < 0 || seat.offerNumber < m_seats[Index(oldest)].offerNumber))
            oldest = s;
    }
    return oldest;
}

// The order of the tests matters. A stale offer is cleared last, when the newcomer is sure to be
// offered its seat; a connection that is refused or held must not cost anybody theirs.
void CAdmission::OnConnection(QTcpSocket* socket, const std::string& peer) {
    const bool full = ClientCount() >= kSeats;
    if (full && StaleOffer() < 0)
        return m_transport.Refuse(socket, msg::ServerFull{});
    if (m_lockedForAll)
        return m_transport.Refuse(socket, msg::ServerLocked{});
    // It left too many offers unanswered, or flooded: a flooder is told to try later, a squatter
    // (most likely a program that does not understand the offer) that the server is full.
    if (const auto why = m_squat.Refused(peer, m_clock.elapsed(), SeatedFrom(peer));
        why != CSquatGuard::Why::None) {
        qCInfo(lcAdmission) << "refused" << peer.c_str() << "for a while";
        if (why == CSquatGuard::Why::Flooding)
            return m_transport.Refuse(socket, msg::ServerLocked{});
        return m_transport.Refuse(socket, msg::ServerFull{});
    }
    // One unanswered offer per address: the next connection of the address waits for the answer,
    // never longer than the offers before it can take.
    if (OfferPendingFor(peer)) {
        // A held connection takes no seat and does not count as a client. If the transport will
        // not hold it, it is turned away as on a full server.
        if (!m_transport.Hold(socket, peer, 2 * m_options.joinTimeoutMs))
            m_transport.Refuse(socket, msg::ServerFull{});
        return;
    }
    if (full) {
        qCInfo(lcAdmission) << "a newcomer takes the seat of an offer left unanswered";
        // The second search finds an offer again, since the clock only runs forward. Going through
        // JoinTimeout also counts the unanswered offer against its address.
        JoinTimeout(StaleOffer());
    }
    Offer(socket, peer);
}

bool CAdmission::OfferPendingFor(const std::string& peer) const {
    return std::any_of(m_seats.begin(), m_seats.end(), [&peer](const Seat& seat) {
        return seat.state == SeatState::Offered && seat.peer == peer;
    });
}

bool CAdmission::SeatedFrom(const std::string& peer) const {
    return std::any_of(m_seats.begin(), m_seats.end(), [&peer](const Seat& seat) {
        return seat.state == SeatState::Admitted && seat.peer == peer;
    });
}

// No timer clears these records, so this has to run before they are read. With keepSeatMs at 0 a
// record has expired as soon as it is looked at.
void CAdmission::ForgetKept() {
    for (auto& kept : m_kept)
        if (kept && m_clock.elapsed() - kept->leftAtMs >= m_options.keepSeatMs)
            kept.reset();
}

// Expects a free seat to exist. The first search goes by address alone, because the name is not
// known until the join answer.
int CAdmission::SeatFor(const std::string& peer) {
    ForgetKept();
    for (int s = 0; s < kSeats; ++s)
        if (m_kept[Index(s)] && m_kept[Index(s)]->peer == peer && !SeatUsed(s))
            return s;
    // In the usual order (blue first on an empty server, then the lowest free seat), past the seats
    // whose players are expected back; when all free seats are, the first gives way.
    const std::array<int, kSeats> order = ClientCount() == 0 ? std::array{1, 0, 2} : std::array{0, 1, 2};
    // With seat 0 in use, seat 1 kept and seat 2 free, this gives 2. With seat 2 in use as well
    // the loop finds nothing, and m_nextSeat gives away the kept seat 1.
    for (int s : order)
        if (!SeatUsed(s) && !m_kept[Index(s)])
            return s;
    return m_nextSeat;
}

void CAdmission::Offer(QTcpSocket* socket, const std::string& peer) {
    const int s = SeatFor(peer);
    Seat& seat = m_seats[Index(s)];
    m_transport.Attach(s, socket);
    seat.address = peer;
    seat.peer = peer;
    const std::weak_ptr<bool> alive = m_alive;
    seat.lookupId = m_lookup.LookUpAddress(
        QString::fromStdString(seat.address), [this, alive, s](int id, bool ok, const QString& host) {
            // The answer may come after this object is gone, so the weak pointer is tested before
            // any member is touched.
            if (alive.expired() || !ok)
                return;
            Seat& answered = m_seats[Index(s)];
            // The seat may have changed hands since the question was asked; the lookup number
            // tells this connection's answer from an earlier one's.
            if (answered.state != SeatState::Free && answered.lookupId == id)
                answered.address += " - " + host.toStdString();
        });
    // Must come before the Join message below, because SendTo skips a Free seat.
    seat.state = SeatState::Offered;
    seat.moderator = false;
    // A fresh guard, so the newcomer does not pay for what the last client on this seat sent.
    seat.flood = CFloodGuard(m_options.flood);
    // Lets whoever remembered SeatSerial notice that the seat number now stands for another
    // connection.
    ++seat.serial;
    seat.offeredAtMs = m_clock.elapsed();
    seat.offerNumber = ++m_offers;
    SendTo(s, msg::Join{s});
    // The time given here replaces the interval set in the constructor; the squat guard picks it
    // from what it knows of the address.
    seat.joinTimer->start(
        static_cast<int>(m_squat.AnswerTimeMs(peer, m_clock.elapsed(), m_options.joinTimeoutMs)));
    RecountSeats();
    // Only the first client on an empty server makes a minimized window flash.
    if (ClientCount() == 1 && m_window.IsMinimized())
        m_window.StartFlashing();
}

// With seats 0 and 1 in use this gives 2. An empty server gives 1, and so does a full one, so the
// value alone does not prove that a seat is free.
void CAdmission::RecountSeats() {
    m_nextSeat = 1;
    if (ClientCount() == 0)
        return;
    for (int s = 0; s < kSeats; ++s) {
        if (!SeatUsed(s)) {
            m_nextSeat = s;
            return;
        }
    }
}

void CAdmission::OnJoinAnswer(int s, const msg::JoinAnswer& answer) {
    Seat& seat = m_seats[Index(s)];
    // A second join answer, or one that comes after the time-out, changes nothing.
    if (seat.state != SeatState::Offered)
        return;
    const std::string& name = answer.name;
    const std::string& token = answer.token;
    seat.joinTimer->stop();
    m_transport.ServeWaitingSoon(); // the offer is answered: the address's next connection may have its own
    // Names with ";" or blanks would break every player list and the info answer.
    if (!IsValidNickname(name)) {
        RemoveClient(s, false, -1);
        return;
    }
    // The player's own old seat does not count: it is back, and that connection is dead.
    if (m_roster.AnyBeginsWith(name, SameNameSeat(seat.peer, name, s))) {
        // Leaves without an announcement: the other players never saw this client enter.
        RemoveClient(s, false, -1);
        return;
    }
    const GameState& st = m_game.State();
    // Anonymous means that the client answered with the name the game already holds for this seat.
    const bool anonymous = name == st.g_playerName[Index(s)];
    if (anonymous && m_lockedForAnonymous) {
        SendTo(s, msg::AnonymousRefused{});
        RemoveClient(s, false, -1);
        return;
    }
    if (st.g_publicGame && !anonymous) {
        // Stored before the check starts, since the checker is handed just the seat number and can
        // read both through PendingName and PendingToken.
        seat.pendingName = name;
        seat.pendingToken = token;
        if (!m_checks) {
            RemoveClient(s, false, -1); // no check can be made: nobody enters unchecked
            return;
        }
        // The seat no longer counts as an open offer: it cannot go stale, and it does not hold up
        // the next connection from its address.
        seat.state = SeatState::Authenticating;
        m_checks->StartJoinCheck(s);
        return;
    }
    CompleteAdmission(s, name);
}

// Address and full name must both match. The same name from another address finds no seat here, so
// the roster's test still refuses it.
int CAdmission::SameNameSeat(const std::string& peer, const std::string& name, int seat) const {
    for (int s = 0; s < kSeats; ++s)
        if (s != seat && Admitted(s) && m_seats[Index(s)].peer == peer &&
            m_game.State().g_playerName[Index(s)] == name)
            return s;
    return -1;
}

// Expects the target seat to be free already. The offer's time and number are not carried over and
// no timer is started, as the caller admits the seat at once.
void CAdmission::MoveOffer(int from, int to) {
    Seat& old = m_seats[Index(from)];
    Seat& seat = m_seats[Index(to)];
    m_transport.Move(from, to);
    seat.state = old.state;
    seat.address = old.address;
    seat.peer = old.peer;
    seat.lookupId = old.lookupId;
    seat.moderator = false;
    seat.pendingName = old.pendingName;
    seat.pendingToken = old.pendingToken;
    seat.flood = old.flood;
    // The target seat has a new connection, even though the same player sits there.
    ++seat.serial;
    old.joinTimer->stop();
    old.state = SeatState::Free;
    old.lookupId = -1;
    old.pendingName.clear();
    old.pendingToken.clear();
    RecountSeats();
}

void CAdmission::CompleteAdmission(int s, const std::string& name) {
    // A check result for a seat that has been freed or already admitted in the meantime ends here.
    if (State(s) != SeatState::Offered && State(s) != SeatState::Authenticating)
        return;
    // The same player from the same address while its old connection still seems to stand: that
    // one is dead (nobody plays twice), and the new one takes its place.
    if (const int old = SameNameSeat(m_seats[Index(s)].peer, name, s); old >= 0) {
        qCInfo(lcAdmission) << "seat" << old << "is back on a new connection: the old one is taken for lost";
        // This also stores the Kept record that is read further down. A player lost on seat 0 who
        // comes back on seat 2 is moved to 0, finds its own record there and counts as returning.
        SeatClosed(old, true);
        if (!SeatUsed(old)) {
            MoveOffer(s, old);
            s = old;
        }
    }
    // Taken only now, because s may have become the old seat.
    Seat& seat = m_seats[Index(s)];
    ForgetKept();
    // The record is used up whoever sits down: once another player is admitted here, the former
    // one has no claim left.
    const std::optional<Kept> kept = std::exchange(m_kept[Index(s)], std::nullopt);
    const bool returning = kept && kept->peer == seat.peer && kept->name == name;
    seat.state = SeatState::Admitted;
    const GameState& st = m_game.State();
    m_game.AnnounceEntered(s, name);
    const bool plays = m_game.SeatAdmitted(s, name);
    m_roster.Add(s);
    SendTo(s, PlayerListFor(st, Seats(), s));
    // The newcomer is left out; it has just received the whole player list.
    Broadcast(msg::PlayerEntered{s, name}, s);
    m_window.OnSeatAdmitted(s, plays);
    if (st.g_onlineGame) {
        SendTo(s, msg::GameStart{kLatecomer, st.g_publicGame});
        // A latecomer needs the whole board. If only colour 2 is to move, the four turn messages
        // name nobody for 0, 1 and 3, and colour 2 for 2.
        for (int c = 0; c < 4; ++c) {
            SendPieces(s, c, kNoSeat);
            SendDice(s, c, kNoSeat);
            SendTurnChange(s, c, st.g_turn[Index(c)] ? c : kNobodyMoves);
        }
    }
    SendTo(s, WelcomeFor(st, s));
    // Back in the game it played: it plays on, as if the host allowed it at once.
    if (returning && kept->played && st.g_onlineGame && !st.g_remotePlays[Index(s)]) {
        qCInfo(lcAdmission) << "seat" << s << "is back and plays on";
        // The window hears of it only if the game agrees.
        if (m_game.SeatAllowedToPlay(s, true)) {
            m_window.OnAllowPlayChanged(s, true);
            m_window.OnSeatReturned(s);
        }
    }
}

// Rows that begin with the name, in any case, and the default names, as a join is tested.
bool CAdmission::NameTaken(const std::string& name) const {
    // All four default names are barred, not just the one of the asking seat.
    for (int c = 0; c < 4; ++c)
        if (name == kDefaultPlayerName[Index(c)])
            return true;
    return m_roster.AnyBeginsWith(name);
}

// Nothing but the join answer before the admission.
void CAdmission::OnRenameRequest(int s, const msg::RenameRequest& request) {
    if (!Admitted(s))
        return;
    const std::string& name = request.name;
    const std::string& token = request.token;
    if (!IsValidNickname(name)) {
        // Unlike at joining, a malformed name is a kick that everybody hears of, and it comes
        // before the flood guard is asked.
        RemoveClient(s, true, -1);
        return;
    }
    switch (Judge(s, CFloodGuard::Kind::Rename)) {
    case FloodVerdict::Kick:
        return;
    case FloodVerdict::Drop: {
        // Rounded up to whole seconds and at least 1: 1500 ms gives 2, 1000 ms gives 1, and 0
        // gives 1.
        const std::int64_t seconds =
            std::max<std::int64_t>(1, (m_options.flood.renameIntervalMs + 999) / 1000);
        qCInfo(lcAdmission) << "seat" << s << "asked for a new name too soon after the last";
        m_window.OnPacketRefused(s, Letter(ClientMessage(request)), "a rename again too soon");
        return TellSeat(s, seconds == 1 ? "Du kannst deinen Namen nur einmal in der Sekunde ändern."
                                        : "Du kannst deinen Namen nur alle " + std::to_string(seconds) +
                                              " Sekunden ändern.");
    }
    case FloodVerdict::Accept:
        break;
    }
    // Refused as the client's own test refuses it, and in its words: the name stays.
    if (NameTaken(name)) {
        qCInfo(lcAdmission) << "seat" << s << "asked for a name already taken";
        m_window.OnPacketRefused(s, Letter(ClientMessage(request)), "a rename to a name already taken");
        return TellSeat(s, "Eine Änderung in schon bestehende Namen ist nicht möglich.");
    }
    if (m_game.State().g_publicGame) {
        Seat& seat = m_seats[Index(s)];
        // The old name stays in force until AcceptRename is called. Without a checker the request
        // ends here and nothing changes.
        seat.pendingName = name;
        seat.pendingToken = token;
        if (m_checks)
            m_checks->StartRenameCheck(s);
        return;
    }
    AcceptRename(s, name);
}

// A line of the server program to one seat, as the version notice is.
void CAdmission::TellSeat(int s, const std::string& text) {
    SendTo(s, msg::ChatLine{kServerLine, "Server", text});
}

void CAdmission::AcceptRename(int s, const std::string& name) {
    // Tested again because a name check takes time: the player may have left, or somebody else may
    // have taken the name.
    if (m_seats[Index(s)].state != SeatState::Admitted || NameTaken(name))
        return;
    // A copy, as SetPlayerName below overwrites the name while the messages still need the old
    // one.
    const std::string old = m_game.State().g_playerName[Index(s)];
    m_game.AnnounceRename(s, old, name, false);
    // Nobody is left out, so the player itself also learns that its new name holds.
    Broadcast(msg::Rename{s, old, name});
    m_game.SetPlayerName(s, name);
    m_roster.Changed(s);
}

// With a computer as host, green is not handed back when a seat empties.
void CAdmission::HandBackGreen() {
    if (!m_options.computerHost)
        m_game.HandGreenBack();
}

// The part shared by SeatClosed and RemoveClient. Recounting, the roster, the name and all
// messages are left to them, and anything meant for the departing client must be sent before this
// call.
void CAdmission::FreeSeat(int s) {
    Seat& seat = m_seats[Index(s)];
    seat.joinTimer->stop();
    m_transport.Release(s);
    seat.state = SeatState::Free;
    seat.moderator = false;
    seat.lookupId = -1;
    seat.pendingName.clear();
    seat.pendingToken.clear();
    m_game.SeatStopsPlaying(s);
    // Comes last, when the seat is free for a connection that was held.
    m_transport.ServeWaitingSoon();
}

void CAdmission::SeatClosed(int s, bool lost) {
    // Read before FreeSeat wipes the state. The Kept record is filled before it too, while the
    // game still has the player's name and whether it played.
    const bool wasAdmitted = m_seats[Index(s)].state == SeatState::Admitted;
    m_window.OnSeatLeft(s, !wasAdmitted ? SeatExit::Refused : lost ? SeatExit::Lost : SeatExit::Left);
    if (wasAdmitted)
        m_kept[Index(s)] = Kept{m_seats[Index(s)].peer, m_game.State().g_playerName[Index(s)],
                                m_game.State().g_remotePlays[Index(s)], m_clock.elapsed()};
    FreeSeat(s);
    RecountSeats();
    HandBackGreen();
    m_game.ComputerTakesOver(s);
    if (wasAdmitted)
        m_roster.RemoveSeat(s);
    m_window.OnSeatFreed(s);
    m_game.AnnounceLeft(s);
    Broadcast(msg::PlayerLeft{s}, s);
    // Last, because the announcement above still needs the player's name.
    m_game.ResetPlayerName(s);
}

// Does nothing for a free seat, for a moderator or when this program is not the server. A kicker
// of -1 stands for the server itself. Unlike SeatClosed it stores no Kept record, so a kicked
// player has no seat waiting.
void CAdmission::RemoveClient(int s, bool announce, int kicker) {
    if (!IsSeat(s) || m_game.State().g_netRole != kServer || !SeatUsed(s) || m_seats[Index(s)].moderator)
        return;
    const bool wasAdmitted = m_seats[Index(s)].state == SeatState::Admitted;
    m_window.OnSeatLeft(s, announce ? SeatExit::Kicked : SeatExit::Refused);
    FreeSeat(s);
    HandBackGreen();
    if (m_game.State().g_onlineGame)
        m_game.ComputerTakesOver(s);
    if (wasAdmitted)
        m_roster.RemoveSeat(s);
    m_window.OnSeatFreed(s);
    RecountSeats();
    if (announce && kicker == -1) {
        m_game.AnnounceKicked(s);
        // The removed seat is already free and therefore not among the recipients.
        Broadcast(msg::Kicked{s});
        m_window.ClearChatInput();
    } else if (announce && IsSeat(kicker)) {
        m_game.AnnounceKickedBy(s, kicker);
        Broadcast(msg::KickedBy{s, kicker}); // the kicker hears of it too
    }
    m_game.ResetPlayerName(s);
}

// Reached from the seat's timer and from OnConnection when a newcomer displaces a stale offer. An
// offer answered in the meantime is left alone.
void CAdmission::JoinTimeout(int s) {
    if (m_seats[Index(s)].state != SeatState::Offered)
        return;
    m_squat.TimedOut(m_seats[Index(s)].peer, m_clock.elapsed());
    // Has to go out before RemoveClient, since nothing is sent to a seat once it is free.
    SendTo(s, VersionNotice(m_options.homePage.toStdString()));
    RemoveClient(s, false, -1);
}

} // namespace tavo::net
