// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game server: opening, admission, relays, turns, seats leaving, the own addresses.
#include "net/server.h"

#include "game/imageids.h"
#include "game/movecheck.h"
#include "net/hostlookup.h"
#include "net/netwindow.h"
#include "net/roster.h"
#include "net/socketio.h"
#include "net/statemessages.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace tavo::net {

namespace {

Q_LOGGING_CATEGORY(lcServer, "tavo.server", QtInfoMsg)

// A closing connection whose peer does not read is not kept waiting for it longer than this.
constexpr int kCloseGraceMs = 5000;
// Connections held while their address has an offer unanswered: per address, and in all.
constexpr std::size_t kWaitingPerAddress = 2;
constexpr std::size_t kMostWaiting = 8;

} // namespace

CGameServer::CGameServer(CGame& game, INetWindow& window, CRoster& roster, IHostLookup& lookup,
                         ServerOptions options, QObject* parent)
    : QObject(parent), m_game(game), m_window(window), m_roster(roster), m_lookup(lookup),
      m_options(std::move(options)), m_squat(m_options.squat) {
    m_clock.start();
    for (int s = 0; s < kSeats; ++s) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(m_options.joinTimeoutMs);
        connect(timer, &QTimer::timeout, this, [this, s] { JoinTimeout(s); });
        m_seats[Index(s)].joinTimer = timer;
    }
}

CGameServer::~CGameServer() {
    *m_alive = false;
    Close();
}

bool CGameServer::IsOpen() const {
    return m_listen != nullptr;
}
quint16 CGameServer::GamePort() const {
    return m_listen ? m_listen->serverPort() : 0;
}
quint16 CGameServer::InfoPort() const {
    return m_info ? m_info->serverPort() : 0;
}

void CGameServer::SetModerator(int seat, bool moderator) {
    m_seats[Index(seat)].moderator = moderator;
    m_roster.SetModerator(seat, moderator);
}

int CGameServer::ClientCount() const {
    int count = 0;
    for (const Seat& seat : m_seats)
        count += seat.state != SeatState::Free;
    return count;
}

// --- opening and closing ------------------------------------------------------------------------

OpenResult CGameServer::OpenServer() {
    m_window.ClearChat();
    auto* listen = new QTcpServer(this);
    listen->setMaxPendingConnections(4);
    if (!listen->listen(m_options.bind, m_options.gamePort)) {
        const bool inUse = listen->serverError() == QAbstractSocket::AddressInUseError;
        delete listen;
        return {inUse ? OpenFailure::PortInUse : OpenFailure::GamePort};
    }
    auto* info = new QTcpServer(this);
    info->setMaxPendingConnections(4);
    if (!info->listen(m_options.bind, m_options.infoPort)) {
        // The window does not enter the server role, so the game port is closed again.
        delete info;
        delete listen;
        return {OpenFailure::InfoPort};
    }
    m_listen = listen;
    m_info = info;
    connect(m_listen, &QTcpServer::newConnection, this, &CGameServer::AcceptClient);
    connect(m_info, &QTcpServer::newConnection, this, &CGameServer::AnswerInfoRequest);

    m_window.ClearConsole();
    m_window.SetConsoleLine(0, "Server geöffnet - TCP/IP:  Bitte warten...");
    m_roster.Clear();
    m_roster.Add(kGreen);
    const std::weak_ptr<bool> alive = m_alive;
    m_lookup.LookUpOwnAddresses([this, alive](bool ok, const QStringList& addresses) {
        if (!alive.expired() && IsOpen())
            OnOwnAddresses(ok, addresses);
    });
    m_game.SetNetRole(kServer);
    m_window.OnServerOpened();
    return {};
}

void CGameServer::Close() {
    for (int s = 0; s < kSeats; ++s) {
        Seat& seat = m_seats[Index(s)];
        seat.joinTimer->stop();
        if (seat.socket) {
            seat.socket->disconnect(this);
            seat.socket->abort();
            seat.socket->deleteLater();
        }
        seat.socket = nullptr;
        seat.state = SeatState::Free;
        seat.reassembler.Reset();
        seat.address.clear();
        seat.lookupId = -1;
        seat.moderator = false;
        seat.pendingName.clear();
        seat.pendingToken.clear();
        m_game.SeatStopsPlaying(s);
    }
    for (const Waiting& waiting : m_waiting)
        if (waiting.socket) {
            waiting.socket->disconnect(this);
            waiting.socket->abort();
            waiting.socket->deleteLater();
        }
    m_waiting.clear();
    delete m_listen;
    delete m_info;
    m_listen = nullptr;
    m_info = nullptr;
    m_nextSeat = 1;
    m_publicAddress.clear();
    if (m_game.State().IsServer())
        m_game.SetNetRole(kNotNetworked);
}

void CGameServer::StartGameWith(int c) {
    if (!IsColour(c) || !IsOpen())
        return;
    const bool slowed = m_game.State().g_publicGame && m_game.EnforcePublicSpeed();
    m_game.StartOnlineGame(c); // a computer host takes green over below, as a host would
    m_window.OnServerGameStarted();
    m_window.ClearChatInput();
    if (m_options.computerHost)
        LetComputerPlayGreen();
    if (slowed)
        m_window.OnServerNotice(ServerNotice::PublicSpeedLowered);
}

void CGameServer::LetComputerPlayGreen() {
    const GameState& st = m_game.State();
    if (st.g_computer[kGreen] || !st.g_onlineGame)
        return;
    m_game.SetHostBreak(true);
    m_game.Effects().SetDieFace(kGreen, m_game.CurrentFace(kGreen));
    m_game.Effects().RestartComputerTimer(st.g_computerSpeedMs);
}

void CGameServer::ToggleAllowPlay(int s) {
    if (!IsSeat(s) || m_seats[Index(s)].state != SeatState::Admitted)
        return;
    const bool plays = !m_game.State().g_remotePlays[Index(s)];
    if (!m_game.SeatAllowedToPlay(s, plays)) {
        m_window.OnServerNotice(ServerNotice::AllComputerRefused);
        return;
    }
    m_window.OnAllowPlayChanged(s, plays);
}

void CGameServer::ToggleLockAnonymous() {
    const GameState& st = m_game.State();
    m_lockedForAnonymous = !m_lockedForAnonymous;
    m_window.AppendLine(m_lockedForAnonymous ? "Das Spiel wurde für anonyme Spieler abgesperrt."
                                             : "Das Spiel wurde für alle Spieler aufgesperrt.",
                        st.g_systemColour, true);
    m_window.OnLocksChanged(m_lockedForAll, m_lockedForAnonymous);
    Broadcast(msg::AnonymousLock{m_lockedForAnonymous});
}

void CGameServer::ToggleLockAll() {
    const GameState& st = m_game.State();
    m_lockedForAll = !m_lockedForAll;
    m_window.AppendLine(m_lockedForAll ? "Der Server wurde für alle Spieler abgesperrt."
                                       : "Der Server wurde für alle Spieler aufgesperrt.",
                        st.g_systemColour, true);
    m_window.OnLocksChanged(m_lockedForAll, m_lockedForAnonymous);
    Broadcast(msg::ServerLock{m_lockedForAll});
}

void CGameServer::ShowClientAddresses() {
    const GameState& st = m_game.State();
    if (ClientCount() > 0) {
        m_window.AppendLine("Angemeldete Clients:", st.g_systemColour, true);
        for (int s = 0; s < kSeats; ++s)
            if (SeatUsed(s))
                m_window.AppendLine(m_seats[Index(s)].address, st.g_textColour[Index(s)], true);
    } else {
        m_window.AppendLine("Im Moment sind keine Clients angemeldet.", st.g_systemColour, true);
    }
    m_window.ClearChatInput();
}

void CGameServer::CloseServer() {
    m_window.ClearConsole();
    m_window.SetConsoleLine(0, "Server wird geschlossen...bitte warten...");
    Close();
    m_game.ServerClosed();
    m_window.OnServerClosed();
    m_lockedForAll = false;
    m_lockedForAnonymous = false;
    m_window.ClearChatInput();
}

// --- writing ------------------------------------------------------------------------------------

SeatTable CGameServer::Seats() const {
    SeatTable table;
    for (int s = 0; s < kSeats; ++s) {
        table.used[Index(s)] = SeatUsed(s);
        table.address[Index(s)] = m_seats[Index(s)].address;
    }
    return table;
}

void CGameServer::Write(int seat, const WirePacket& packet) {
    QTcpSocket* socket = m_seats[Index(seat)].socket;
    if (socket && socket->bytesToWrite() > m_options.maxQueuedBytes) {
        DropSlowReader(seat);
        return;
    }
    WritePacket(socket, packet);
}

void CGameServer::SendTo(int seat, const ServerMessage& message) {
    if (IsSeat(seat) && SeatUsed(seat))
        Write(seat, Encode(message));
}

void CGameServer::Broadcast(const ServerMessage& message, int leaveOut) {
    const WirePacket packet = Encode(message);
    for (int seat : Recipients(Seats(), kAllSeats, leaveOut))
        Write(seat, packet);
}

void CGameServer::SendChat(int colour, std::string_view text, int leaveOut) {
    Broadcast(msg::ChatLine{colour, m_game.State().g_playerName[Index(colour)], std::string(text)}, leaveOut);
}

void CGameServer::SendShout(int colour, int number) {
    Broadcast(msg::Shout{number, colour});
}

void CGameServer::SendHostRename(const std::string& oldName, const std::string& newName) {
    Broadcast(msg::Rename{kHostColour, oldName, newName});
}

void CGameServer::SendGuestbookNotice(int seat) {
    SendTo(seat, msg::GuestbookNotice{});
}

void CGameServer::SendTurnChange(int dest, int ended, int next) {
    const msg::TurnChange change{ended, next};
    if (dest == kAllSeats)
        Broadcast(change, TurnChangeLeavesOut(m_game.State(), ended, next));
    else
        SendTo(dest, change);
}

void CGameServer::SendDice(int dest, int colour, int leaveOut) {
    if (const auto dice = DiceOf(m_game.Cells(), m_game.State(), colour))
        dest == kAllSeats ? Broadcast(*dice, leaveOut) : SendTo(dest, *dice);
}

void CGameServer::SendPieces(int dest, int colour, int leaveOut) {
    if (const auto pieces = PiecesOf(m_game.Cells(), colour))
        dest == kAllSeats ? Broadcast(*pieces, leaveOut) : SendTo(dest, *pieces);
}

// What the rules caused, as everybody else must learn it.
void CGameServer::OnGameEvent(const GameEvent& event) {
    std::visit(Overloaded{
                   [this](const event::Thrown& e) {
                       Broadcast(msg::Dice{e.colour, e.die, e.tries});
                   },
                   [this](const event::Moved& e) {
                       Broadcast(msg::Pieces{e.colour, e.pieces});
                   },
                   [this](const event::TurnHanded& e) { SendTurnChange(kAllSeats, e.ended, e.next); },
                   [this](const event::TurnGiven& e) {
                       SendTo(e.seat, msg::Turn{e.seat, e.ended, e.tries});
                   },
                   [](const event::TurnEnded&) {}, // a client's
                   [this](const event::Finished& e) { Broadcast(msg::Finished{e.colour}); },
                   [this](const event::AllHome&) { Broadcast(msg::GameOver{}); },
                   [this](const event::GameStarted& e) {
                       Broadcast(msg::GameStart{e.colour, e.isPublic});
                   },
                   [this](const event::HostBreak& e) { Broadcast(msg::HostBreak{e.playsAgain}); },
                   [this](const event::PlayAllowed& e) {
                       Broadcast(msg::AllowPlay{e.seat, e.plays});
                   },
               },
               event);
}

// After the broadcast under way: the seat's leaving sends packets of its own.
void CGameServer::DropSlowReader(int s) {
    Seat& seat = m_seats[Index(s)];
    if (seat.dropping)
        return;
    seat.dropping = true;
    qCInfo(lcServer) << "seat" << s << "dropped: it reads nothing of its queued output";
    QMetaObject::invokeMethod(
        this,
        [this, s, socket = QPointer<QTcpSocket>(seat.socket)] {
            Seat& dropped = m_seats[Index(s)];
            if (!socket || dropped.socket != socket)
                return;
            dropped.socket = nullptr;
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            SeatClosed(s);
        },
        Qt::QueuedConnection);
}

bool CGameServer::Admit(int s, CFloodGuard::Kind kind) {
    switch (m_seats[Index(s)].flood.Admit(kind, m_clock.elapsed())) {
    case FloodVerdict::Accept:
        return true;
    case FloodVerdict::Drop:
        return false;
    case FloodVerdict::Kick:
        // Kept out for a while, or it would be back at once and flood everybody's chat with
        // its entries and kicks.
        qCInfo(lcServer) << "seat" << s << "kicked for flooding";
        m_squat.Refuse(m_seats[Index(s)].peer, m_clock.elapsed());
        RemoveClient(s, true, -1);
        return false;
    }
    return false;
}

void CGameServer::RefuseWith(QTcpSocket* socket, const ServerMessage& refusal) {
    const WirePacket packet = Encode(refusal);
    socket->write(reinterpret_cast<const char*>(packet.bytes.data()),
                  static_cast<qint64>(packet.bytes.size()));
    // A fresh connection takes its 12 bytes at once; closed right away, a storm of refused
    // connections leaves no closing sockets and timers behind.
    socket->flush();
    if (socket->bytesToWrite() == 0) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    CloseWhenSent(socket);
}

// Shuts the connection down once what was written has gone out, then lets the socket go.
void CGameServer::CloseWhenSent(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    else
        QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
}

// --- accepting ----------------------------------------------------------------------------------

void CGameServer::AcceptClient() {
    while (m_listen && m_listen->hasPendingConnections()) {
        QTcpSocket* socket = m_listen->nextPendingConnection();
        if (!socket) {
            m_window.OnServerNotice(ServerNotice::AcceptFailed);
            return;
        }
        TakeConnection(socket);
    }
}

void CGameServer::TakeConnection(QTcpSocket* socket) {
    if (ClientCount() >= 3)
        return RefuseWith(socket, msg::ServerFull{});
    if (m_lockedForAll)
        return RefuseWith(socket, msg::ServerLocked{});
    const std::string peer = QHostAddress(socket->peerAddress().toIPv4Address()).toString().toStdString();
    // Answered as a full server: it left too many offers unanswered, or flooded.
    if (m_squat.Refused(peer, m_clock.elapsed())) {
        qCInfo(lcServer) << "refused" << peer.c_str() << "for a while";
        return RefuseWith(socket, msg::ServerFull{});
    }
    if (OfferPendingFor(peer)) {
        const auto sameAddress = static_cast<std::size_t>(std::count_if(
            m_waiting.begin(), m_waiting.end(), [&peer](const Waiting& w) { return w.peer == peer; }));
        if (sameAddress >= kWaitingPerAddress || m_waiting.size() >= kMostWaiting)
            return RefuseWith(socket, msg::ServerFull{});
        return Hold(socket, peer);
    }
    Offer(socket, peer);
}

bool CGameServer::OfferPendingFor(const std::string& peer) const {
    return std::any_of(m_seats.begin(), m_seats.end(), [&peer](const Seat& seat) {
        return seat.state == SeatState::Offered && seat.peer == peer;
    });
}

// One unanswered offer per address: the next connection of the address waits for the answer.
void CGameServer::Hold(QTcpSocket* socket, const std::string& peer) {
    socket->setParent(this);
    socket->setReadBufferSize(64 * 1024);
    m_waiting.push_back({socket, peer});
    const auto forget = [this, socket] {
        const auto found = std::find_if(m_waiting.begin(), m_waiting.end(),
                                        [socket](const Waiting& w) { return w.socket == socket; });
        if (found == m_waiting.end())
            return false;
        m_waiting.erase(found);
        return true;
    };
    connect(socket, &QTcpSocket::disconnected, this, [socket, forget] {
        if (forget())
            socket->deleteLater();
    });
    // Never held longer than the offers before it can take.
    QTimer::singleShot(2 * m_options.joinTimeoutMs, socket, [this, socket, forget] {
        if (forget()) {
            socket->disconnect(this);
            RefuseWith(socket, msg::ServerFull{});
        }
    });
}

void CGameServer::ScheduleWaiting() {
    if (!m_waiting.empty())
        QMetaObject::invokeMethod(this, &CGameServer::ServeWaiting, Qt::QueuedConnection);
}

void CGameServer::ServeWaiting() {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (!it->socket) {
            it = m_waiting.erase(it);
            continue;
        }
        if (OfferPendingFor(it->peer)) {
            ++it;
            continue;
        }
        QTcpSocket* socket = it->socket;
        m_waiting.erase(it);
        socket->disconnect(this);
        TakeConnection(socket);
        it = m_waiting.begin();
    }
}

void CGameServer::Offer(QTcpSocket* socket, const std::string& peer) {
    const int s = m_nextSeat;
    Seat& seat = m_seats[Index(s)];
    // The seat's connection outlives the listening socket's own children.
    socket->setParent(this);
    seat.socket = socket;
    seat.reassembler.Reset();
    seat.address = peer;
    seat.peer = peer;
    // A flooding peer waits in its own buffer; what is read is handled a slice at a time.
    socket->setReadBufferSize(64 * 1024);
    connect(socket, &QTcpSocket::readyRead, this, [this, s] { ReadSeat(s); });
    connect(socket, &QTcpSocket::disconnected, this, [this, s, socket] {
        if (m_seats[Index(s)].socket == socket)
            SeatClosed(s);
    });
    const std::weak_ptr<bool> alive = m_alive;
    seat.lookupId = m_lookup.LookUpAddress(
        QString::fromStdString(seat.address), [this, alive, s](int id, bool ok, const QString& host) {
            if (alive.expired() || !ok)
                return;
            Seat& answered = m_seats[Index(s)];
            if (answered.state != SeatState::Free && answered.lookupId == id)
                answered.address += " - " + host.toStdString();
        });
    seat.state = SeatState::Offered;
    seat.moderator = false;
    seat.flood = CFloodGuard(m_options.flood);
    seat.dropping = false;
    ++seat.serial;
    SendTo(s, msg::Join{s});
    seat.joinTimer->start();
    RecountSeats();
    if (ClientCount() == 1 && m_window.IsMinimized())
        m_window.StartFlashing();
}

void CGameServer::AnswerInfoRequest() {
    while (m_info && m_info->hasPendingConnections()) {
        QTcpSocket* socket = m_info->nextPendingConnection();
        std::array<bool, 3> used{};
        for (int s = 0; s < kSeats; ++s)
            used[Index(s)] = SeatUsed(s);
        const auto answer = BuildInfoAnswer(m_game.State(), used, m_lockedForAll, m_lockedForAnonymous);
        socket->write(reinterpret_cast<const char*>(answer.data()), static_cast<qint64>(answer.size()));
        CloseWhenSent(socket);
    }
}

void CGameServer::RecountSeats() {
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

// --- receiving ----------------------------------------------------------------------------------

void CGameServer::ReadSeat(int s) {
    QTcpSocket* socket = m_seats[Index(s)].socket;
    if (!socket)
        return;
    ReadBuffer buffer;
    const std::span<const std::uint8_t> got = ReadSlice(socket, buffer);
    if (got.empty())
        return;
    FeedSeat(s, got);
    // Let the window and the other seats have their turn before the rest.
    if (m_seats[Index(s)].socket == socket && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            this,
            [this, s, guard = QPointer<QTcpSocket>(socket)] {
                if (guard && m_seats[Index(s)].socket == guard)
                    ReadSeat(s);
            },
            Qt::QueuedConnection);
}

void CGameServer::FeedSeat(int s, std::span<const std::uint8_t> bytes) {
    if (!IsSeat(s))
        return;
    m_seats[Index(s)].reassembler.Feed(
        bytes,
        [this, s](const PacketHeader& header) {
            if (const auto message = DecodeClientHeader(header))
                Receive(s, *message);
        },
        [this, s](const TextBlock& block) {
            if (const auto message = DecodeClientBlock(block))
                Receive(s, *message);
        });
}

void CGameServer::Receive(int s, const ClientMessage& message) {
    if (m_seats[Index(s)].state == SeatState::Free)
        return;
    std::visit([this, s](const auto& m) { On(s, m); }, message);
}

bool CGameServer::Admitted(int s) const {
    return m_seats[Index(s)].state == SeatState::Admitted;
}

void CGameServer::On(int s, const msg::ShoutRequest& m) {
    if (!Admitted(s) || m.number < 1 || m.number > 17)
        return Refuse(s, m, Admitted(s) ? "no such shout" : "not admitted");
    if (!Admit(s, CFloodGuard::Kind::Shout))
        return;
    SendShout(s, m.number);
    m_window.PlayShout(m.number, s);
}

void CGameServer::On(int s, const msg::KickRequest& m) {
    if (!Admitted(s) || !m_seats[Index(s)].moderator)
        return Refuse(s, m, "not a moderator");
    if (IsSeat(m.seat) && SeatUsed(m.seat))
        RemoveClient(m.seat, true, s);
}

void CGameServer::On(int s, const msg::AddressesRequest& m) {
    if (!Admitted(s) || !m_seats[Index(s)].moderator)
        return Refuse(s, m, "not a moderator");
    SendTo(s, AddressesFor(Seats(), s));
}

void CGameServer::Refuse(int s, const ClientMessage& message, std::string_view reason) {
    m_window.OnPacketRefused(s, Letter(message), reason);
}

// Only the admitted client that plays the colour and holds its turn may speak for it.
bool CGameServer::HoldsTurn(int s, int colour) const {
    const GameState& st = m_game.State();
    return Admitted(s) && st.g_remotePlays[Index(s)] && st.g_remoteTurnColour == s && colour == s;
}

void CGameServer::On(int s, const msg::Dice& m) {
    if (!HoldsTurn(s, m.colour))
        return Refuse(s, m, "not its turn");
    if (m.die < 1 || m.die > 6)
        return Refuse(s, m, "no such die");
    const int c = m.colour;
    m_game.ApplyRemoteThrow(c, m.die, m.tries);
    SendDice(kAllSeats, c, s);
    m_game.Effects().SetDieFace(
        c, (m_game.State().g_computer[Index(c)] ? ico::kComputerLastDie : ico::kPersonLastDie) + m.die);
}

void CGameServer::On(int s, const msg::Pieces& m) {
    const int c = m.colour;
    if (!HoldsTurn(s, c))
        return Refuse(s, m, "not its turn");
    OwnPieces own{};
    for (int i = 0; i < 4; ++i)
        own[Index(i)] = m_game.Cells().Piece(c, i);
    const OwnPieces& after = m.fields;
    // Only the one move its die allows, as the rules would have made it, is replayed and relayed.
    const GameState& st = m_game.State();
    const auto moved = st.g_finished[Index(c)]
                           ? std::nullopt
                           : ReportedMovePiece(own, c, m_game.Cells().Die(c), st.g_tries != 0, after);
    if (!moved) {
        qCInfo(lcServer) << "seat" << s << "reported a move the rules do not allow:" << after[0] << after[1]
                         << after[2] << after[3] << "die" << m_game.Cells().Die(c);
        return Refuse(s, m, "not a move the rules allow");
    }
    m_game.ReplayMove(c, *moved, after[Index(*moved)]);
    for (int n = 0; n < 3; ++n)
        SendPieces(kAllSeats, s, s);
}

void CGameServer::On(int s, const msg::TurnOver& m) {
    if (!HoldsTurn(s, s))
        return Refuse(s, m, "not its turn");
    OwnPieces own{};
    for (int i = 0; i < 4; ++i)
        own[Index(i)] = m_game.Cells().Piece(s, i);
    // A finish counts only with every piece in the goal row on this board.
    const bool finished = m.finished && AllHome(own, s);
    if (m.finished && !finished)
        qCInfo(lcServer) << "seat" << s << "reported a finish without its pieces home";
    m_game.RemoteTurnEnded(s, finished);
}

void CGameServer::On(int s, const msg::JoinAnswer& m) {
    if (m_seats[Index(s)].state == SeatState::Offered)
        OnJoinAnswer(s, m.name, m.token);
}

// Nothing but the join answer before the admission.
void CGameServer::On(int s, const msg::RenameRequest& m) {
    if (Admitted(s))
        OnRenameRequest(s, m.name, m.token);
}

void CGameServer::On(int s, const msg::Say& m) {
    if (!Admitted(s) || !Admit(s, CFloodGuard::Kind::Chat))
        return;
    // A typed line holds no control characters; a received one must not break lines here or there.
    const std::string text = WithoutControls(m.text);
    SendChat(s, text);
    m_window.AppendLine("(" + m_game.State().g_playerName[Index(s)] + ") " + text,
                        m_game.State().g_textColour[Index(s)], true);
}

// --- admission and renames ----------------------------------------------------------------------

void CGameServer::OnJoinAnswer(int s, const std::string& name, const std::string& token) {
    Seat& seat = m_seats[Index(s)];
    seat.joinTimer->stop();
    ScheduleWaiting(); // the offer is answered: the address's next connection may have its own
    // Names with ";" or blanks would break every player list and the info answer.
    if (!IsValidNickname(name)) {
        RemoveClient(s, false, -1);
        return;
    }
    if (m_roster.AnyBeginsWith(name)) {
        RemoveClient(s, false, -1);
        return;
    }
    const GameState& st = m_game.State();
    const bool anonymous = name == st.g_playerName[Index(s)];
    if (anonymous && m_lockedForAnonymous) {
        SendTo(s, msg::AnonymousRefused{});
        RemoveClient(s, false, -1);
        return;
    }
    if (st.g_publicGame && !anonymous) {
        seat.pendingName = name;
        seat.pendingToken = token;
        if (!m_checks) {
            RemoveClient(s, false, -1); // no check can be made: nobody enters unchecked
            return;
        }
        seat.state = SeatState::Authenticating;
        m_checks->StartJoinCheck(s);
        return;
    }
    CompleteAdmission(s, name);
}

void CGameServer::CompleteAdmission(int s, const std::string& name) {
    Seat& seat = m_seats[Index(s)];
    if (seat.state != SeatState::Offered && seat.state != SeatState::Authenticating)
        return;
    seat.state = SeatState::Admitted;
    const GameState& st = m_game.State();
    m_game.AnnounceEntered(s, name);
    const bool plays = m_game.SeatAdmitted(s, name);
    m_roster.Add(s);
    SendTo(s, PlayerListFor(st, Seats(), s));
    Broadcast(msg::PlayerEntered{s, name}, s);
    m_window.OnSeatAdmitted(s, plays);
    if (st.g_onlineGame) {
        SendTo(s, msg::GameStart{kLatecomer, st.g_publicGame});
        for (int c = 0; c < 4; ++c) {
            SendPieces(s, c, kNoSeat);
            SendDice(s, c, kNoSeat);
            SendTurnChange(s, c, st.g_turn[Index(c)] ? c : kNobodyMoves);
        }
    }
    SendTo(s, WelcomeFor(st, s));
}

// Rows that begin with the name, in any case, and the default names, as a join is tested.
bool CGameServer::NameTaken(const std::string& name) const {
    for (int c = 0; c < 4; ++c)
        if (name == kDefaultPlayerName[Index(c)])
            return true;
    return m_roster.AnyBeginsWith(name);
}

void CGameServer::OnRenameRequest(int s, const std::string& name, const std::string& token) {
    if (!IsValidNickname(name)) {
        RemoveClient(s, true, -1);
        return;
    }
    if (!Admit(s, CFloodGuard::Kind::Rename))
        return;
    // Refused as the client's own test refuses it: the name stays, nobody is told.
    if (NameTaken(name)) {
        qCInfo(lcServer) << "seat" << s << "asked for a name already taken";
        return;
    }
    if (m_game.State().g_publicGame) {
        Seat& seat = m_seats[Index(s)];
        seat.pendingName = name;
        seat.pendingToken = token;
        if (m_checks)
            m_checks->StartRenameCheck(s);
        return;
    }
    AcceptRename(s, name);
}

void CGameServer::AcceptRename(int s, const std::string& name) {
    if (m_seats[Index(s)].state != SeatState::Admitted || NameTaken(name))
        return;
    const std::string old = m_game.State().g_playerName[Index(s)];
    m_game.AnnounceRename(s, old, name, false);
    Broadcast(msg::Rename{s, old, name});
    m_game.SetPlayerName(s, name);
    m_roster.Changed(s);
}

// --- seats leaving ------------------------------------------------------------------------------

void CGameServer::HandBackGreen() {
    if (!m_options.computerHost)
        m_game.HandGreenBack();
}

void CGameServer::FreeSeat(int s) {
    Seat& seat = m_seats[Index(s)];
    seat.joinTimer->stop();
    if (seat.socket) {
        QTcpSocket* socket = seat.socket;
        seat.socket = nullptr;
        socket->disconnect(this);
        CloseWhenSent(socket);
    }
    seat.state = SeatState::Free;
    seat.reassembler.Reset();
    seat.moderator = false;
    seat.lookupId = -1;
    seat.pendingName.clear();
    seat.pendingToken.clear();
    m_game.SeatStopsPlaying(s);
    ScheduleWaiting();
}

void CGameServer::SeatClosed(int s) {
    const bool wasAdmitted = m_seats[Index(s)].state == SeatState::Admitted;
    m_window.OnSeatLeft(s, wasAdmitted ? SeatExit::Left : SeatExit::Refused);
    FreeSeat(s);
    RecountSeats();
    HandBackGreen();
    m_game.ComputerTakesOver(s);
    if (wasAdmitted)
        m_roster.RemoveSeat(s);
    m_window.OnSeatFreed(s);
    m_game.AnnounceLeft(s);
    Broadcast(msg::PlayerLeft{s}, s);
    m_game.ResetPlayerName(s);
}

void CGameServer::RemoveClient(int s, bool announce, int kicker) {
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
        Broadcast(msg::Kicked{s});
        m_window.ClearChatInput();
    } else if (announce && IsSeat(kicker)) {
        m_game.AnnounceKickedBy(s, kicker);
        Broadcast(msg::KickedBy{s, kicker}); // the kicker hears of it too
    }
    m_game.ResetPlayerName(s);
}

void CGameServer::JoinTimeout(int s) {
    if (m_seats[Index(s)].state != SeatState::Offered)
        return;
    m_squat.TimedOut(m_seats[Index(s)].peer, m_clock.elapsed());
    SendTo(s, VersionNotice(m_options.homePage.toStdString()));
    RemoveClient(s, false, -1);
}

// --- the own addresses --------------------------------------------------------------------------

void CGameServer::OnOwnAddresses(bool ok, const QStringList& addresses) {
    if (!ok)
        return;
    m_window.ClearConsole();
    m_window.SetConsoleLine(0, "STATUS: SERVER -> MODUS: [privat]");
    m_window.SetConsoleLine(1, " ");
    TryListing(addresses, 1, 0);
}

// The addresses are tried one after the other, each as its listing answers.
void CGameServer::TryListing(const QStringList& addresses, int k, int lastAnswer) {
    const GameState& st = m_game.State();
    for (; k <= addresses.size(); ++k) {
        const std::string address = addresses[k - 1].toStdString();
        const std::string number = std::to_string(k);
        if (!st.g_publicGame || !m_listing) {
            const char* kind = st.g_publicGame ? "   [Lokal]:     " : "   [Unknown]:    ";
            m_window.SetConsoleLine(k + 1, " -> IP#" + number + kind + address);
            continue;
        }
        m_window.SetConsoleLine(k + 1, " -> IP#" + number + "   [Lokal]:     " + address);
        m_publicAddress = addresses[k - 1];
        const std::weak_ptr<bool> alive = m_alive;
        m_listing->InsertListing(m_publicAddress, [this, alive, addresses, k, address, number](int answer) {
            if (alive.expired() || !IsOpen())
                return;
            if (answer != 1) {
                m_publicAddress.clear();
                m_window.SetConsoleLine(0, "STATUS: SERVER -> MODUS: [privat]");
                TryListing(addresses, k + 1, answer);
                return;
            }
            m_window.SetConsoleLine(0, "STATUS: SERVER -> MODUS: [öffentlich]");
            const bool router = address.rfind("192.168", 0) == 0 || address.rfind("172.16", 0) == 0 ||
                                address.rfind("127", 0) == 0 || address.rfind("10.", 0) == 0;
            m_window.SetConsoleLine(k + 1, " -> IP#" + number +
                                               (router ? "   [Router]:   " : "   [Internet]: ") + address);
            // The rest are shown as the private ones are.
            for (int rest = k + 1; rest <= addresses.size(); ++rest)
                m_window.SetConsoleLine(rest + 1, " -> IP#" + std::to_string(rest) +
                                                      "   [Lokal]:     " + addresses[rest - 1].toStdString());
            emit Listed();
        });
        return;
    }
    if (st.g_publicGame && m_publicAddress.isEmpty()) {
        delete m_info;
        m_info = nullptr;
        m_game.SetPublicGame(false);
        m_window.OnServerNotice(lastAnswer == 2 ? ServerNotice::BehindRouter : ServerNotice::NotListed);
    }
}

} // namespace tavo::net
