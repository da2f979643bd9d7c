// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game client: the server's packets applied to the local game, the chat and the lists.
#include "net/client.h"

#include "game/imageids.h"
#include "net/netwindow.h"
#include "net/roster.h"
#include "net/socketio.h"

#include <QTcpSocket>

#include <map>

namespace tavo::net {

namespace {

// Does no range check of its own: an i of -1 would turn into the largest std::size_t value and
// index far outside the array.
std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

CGameClient::CGameClient(CGame& game, INetWindow& window, CRoster& roster, QObject* parent)
    : QObject(parent), m_game(game), m_window(window), m_roster(roster) {
    // The shout limit in On(Shout) reads this clock, and elapsed() has a meaning only once the
    // timer was started.
    m_clock.start();
    // Fires once per arming; ExpectAnswer arms it and Read stops it.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_state != State::Closed)
            ConnectionClosed(true);
    });
}

// Leaving the program or the game closes the connection in order.
CGameClient::~CGameClient() {
    m_peerEnd.Release();
    if (m_socket) {
        // Signals are cut before the close. Otherwise abort() could emit disconnected, and
        // PeerClosed would drive the window and the game from an object that is being destroyed.
        m_socket->disconnect(this);
        CloseInOrder(m_socket);
        m_socket->abort();
        // The socket is a child of this object. Deleting it here takes it off the child list, so
        // the QObject destructor does not delete it a second time.
        delete m_socket;
    }
}

// Takes ownership of the socket, drops any earlier one and resets the state kept per connection.
// Opened then runs at once or when the socket reports that it is connected.
void CGameClient::Attach(QTcpSocket* socket) {
    if (m_socket) {
        // Cut first, so that the end of the old socket is not taken for the end of the new
        // connection.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_socket = socket;
    socket->setParent(this);
    // With 65536 bytes buffered, Qt stops reading from the system until Read has taken some, so a
    // fast server cannot fill the memory.
    socket->setReadBufferSize(64 * 1024);
    // Half a packet left from the earlier connection must not become the front of the new stream.
    m_reassembler.Reset();
    m_state = State::Connecting;
    m_lost = false;
    m_leaving = false;
    m_seat = -1;
    connect(socket, &QTcpSocket::readyRead, this, &CGameClient::Read);
    connect(socket, &QTcpSocket::disconnected, this, &CGameClient::PeerClosed);
    // A failed connection attempt reports an error without ever emitting disconnected, so it is
    // caught here. Errors that leave the socket in another state do not end the connection.
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
            PeerClosed();
    });
    // A socket that is already connected will not emit connected again, so Opened must be called
    // directly.
    if (socket->state() == QAbstractSocket::ConnectedState)
        Opened();
    else
        connect(socket, &QTcpSocket::connected, this, &CGameClient::Opened);
}

void CGameClient::Opened() {
    WatchPeer(m_socket);
    m_peerEnd.Watch(m_socket);
    ExpectAnswer(m_offerDeadlineMs);
}

// A running deadline is not pushed back. With 10000 ms, a line said at 0 and another at 9000 still
// time out at 10000; restarting would let a talkative player hide a silent server.
void CGameClient::ExpectAnswer(int ms) {
    if (!m_deadline.isActive())
        m_deadline.start(ms);
}

// Counts as lost unless the user is leaving or m_peerEnd saw an orderly close.
void CGameClient::PeerClosed() {
    if (m_state != State::Closed)
        ConnectionClosed(!m_leaving && !m_peerEnd.ClosedInOrder());
}

void CGameClient::ConnectTo(const QHostAddress& address, quint16 port) {
    auto* socket = new QTcpSocket(this);
    // Attached before connecting, so that the handlers are in place for whatever the attempt
    // reports.
    Attach(socket);
    socket->connectToHost(address, port);
}

void CGameClient::Disconnect() {
    if (!m_socket)
        return;
    // Left, not lost, however the connection ends now.
    m_leaving = true;
    CloseInOrder(m_socket);
    // Unlike abort(), this lets queued bytes go out first. The later disconnected signal reaches
    // PeerClosed, which finds m_leaving set and closes as not lost.
    m_socket->disconnectFromHost();
}

// Without a socket the message is dropped silently. The answer deadline is armed only once
// welcomed, so a JoinAnswer sent while joining starts none.
void CGameClient::Send(const ClientMessage& message) {
    if (!m_socket)
        return;
    // Checked before writing, so the queue can exceed the limit by the one packet that was let
    // through.
    if (m_socket->bytesToWrite() > kMaxQueuedBytes) {
        // A server that reads nothing of what it is sent is left; after the send under way.
        QMetaObject::invokeMethod(
            this,
            [this, socket = QPointer<QTcpSocket>(m_socket)] {
                // By the time this queued call runs the socket may be deleted, which nulls the
                // QPointer, or replaced by Attach. Either way the current connection must not be
                // closed for it.
                if (socket && socket == m_socket)
                    ConnectionClosed(true);
            },
            Qt::QueuedConnection);
        return;
    }
    WritePacket(m_socket, Encode(message));
    // What the server answers: a line comes back to its speaker, the end of a turn is passed on.
    if (m_state == State::Connected &&
        (std::holds_alternative<msg::Say>(message) || std::holds_alternative<msg::TurnOver>(message)))
        ExpectAnswer(m_answerDeadlineMs);
}

// Changes nothing locally; the new name is applied when the server's Rename message reaches On.
void CGameClient::RequestRename(const std::string& name) {
    Send(msg::RenameRequest{name, m_authToken});
}

void CGameClient::OnGameEvent(const GameEvent& event) {
    std::visit(Overloaded{
                   [this](const event::Thrown& e) {
                       Send(msg::Dice{e.colour, e.die, e.tries});
                   },
                   [this](const event::Moved& e) {
                       Send(msg::Pieces{e.colour, e.pieces});
                   },
                   [this](const event::TurnEnded& e) { Send(msg::TurnOver{e.finished}); },
                   [](const auto&) {}, // the server's to tell
               },
               event);
}

// Handles one slice per call and queues itself for the rest, so a long stream leaves the event
// loop room for timers and input.
void CGameClient::Read() {
    // Kept to tell after Feed whether a handler closed or replaced the connection; only if
    // m_socket still matches is the pointer used again.
    QTcpSocket* socket = m_socket;
    if (!socket)
        return;
    ReadBuffer buffer;
    const std::span<const std::uint8_t> got = ReadSlice(socket, buffer);
    if (got.empty())
        return;
    // The server has spoken: the connection lives.
    m_deadline.stop();
    Feed(got);
    // readyRead is not emitted again for bytes that are already buffered, so without this call
    // they would wait for new data.
    if (m_socket == socket && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &CGameClient::Read, Qt::QueuedConnection);
}

// The reassembler hands over headers and text blocks, which are decoded and dispatched in turn.
// One that decodes to no message is passed over.
void CGameClient::Feed(std::span<const std::uint8_t> bytes) {
    m_reassembler.Feed(
        bytes,
        [this](const PacketHeader& header) {
            if (const auto message = DecodeServerHeader(header))
                Receive(*message);
        },
        [this](const TextBlock& block) {
            if (const auto message = DecodeServerBlock(block))
                Receive(*message);
        });
}

void CGameClient::RemoveRow(int colour) {
    m_roster.RemoveSeat(colour);
}

void CGameClient::ResetName(int colour) {
    m_game.ResetPlayerName(colour);
}

// Overload resolution picks the handler, so a message type without a matching On does not compile.
void CGameClient::Receive(const ServerMessage& message) {
    std::visit([this](const auto& m) { On(m); }, message);
}

void CGameClient::SystemLine(const QString& text) {
    m_window.AppendLine(text.toStdString(), m_game.State().g_systemColour, true);
}

void CGameClient::On(const msg::AllowPlay& m) {
    if (IsColour(m.colour))
        m_game.AnnounceAllowPlay(m.colour, m.plays);
}

void CGameClient::On(const msg::AnonymousLock& m) {
    SystemLine(m.locked ? tr("Der Server wurde für anonyme Spieler abgesperrt.")
                        : tr("Der Server wurde für alle Spieler aufgesperrt."));
}

void CGameClient::On(const msg::ServerLock& m) {
    SystemLine(m.locked ? tr("Der Server wurde für alle Spieler abgesperrt.")
                        : tr("Der Server wurde für alle Spieler aufgesperrt."));
}

void CGameClient::On(const msg::Dice& m) {
    if (IsColour(m.colour) && m.die >= 1 && m.die <= 6) {
        m_game.ApplyRemoteThrow(m.colour, m.die, m.tries);
        // The image id is an offset: a 4 shows kComputerLastDie + 4. The range check above keeps
        // the offset within 1 to 6.
        m_game.Effects().SetDieFace(m.colour, ico::kComputerLastDie + m.die);
    }
}

void CGameClient::On(const msg::GameOver&) {
    m_game.RemoteGameOver();
}

void CGameClient::On(const msg::Finished& m) {
    if (IsColour(m.colour))
        m_game.RecordFinish(m.colour);
}

void CGameClient::On(const msg::Shout& m) {
    // The token is taken last, so shouts with a bad number or colour use none up. The bucket
    // allows 4 at once, then one every 500 ms.
    if (m.number >= 1 && m.number <= 17 && IsColour(m.colour) && m_shouts.Take(m_clock.elapsed()))
        m_window.PlayShout(m.number, m.colour);
}

void CGameClient::On(const msg::HostBreak& m) {
    m_game.AnnounceHostBreak(m.playsAgain);
}

void CGameClient::On(const msg::Join& m) {
    // Only the first valid offer is answered; the state moves on to Joining, so a repeated one is
    // ignored.
    if (IsSeat(m.seat) && m_state == State::Connecting) {
        m_state = State::Joining;
        Send(msg::JoinAnswer{m_anonymous ? m_game.State().g_playerName[Index(m.seat)] : m_nickname,
                             m_authToken});
    }
}

void CGameClient::On(const msg::Kicked& m) {
    if (IsSeat(m.seat)) {
        // The announcement gets only the seat, so it comes before ResetName, while the game still
        // holds the player's name.
        m_game.AnnounceKicked(m.seat);
        RemoveRow(m.seat);
        ResetName(m.seat);
    }
}

void CGameClient::On(const msg::KickedBy& m) {
    if (IsSeat(m.seat) && IsSeat(m.moderator)) {
        m_game.AnnounceKickedBy(m.seat, m.moderator);
        RemoveRow(m.seat);
        ResetName(m.seat);
    }
}

void CGameClient::On(const msg::PlayerLeft& m) {
    if (IsSeat(m.seat)) {
        m_game.AnnounceLeft(m.seat);
        RemoveRow(m.seat);
        ResetName(m.seat);
    }
}

void CGameClient::On(const msg::ServerLocked&) {
    SystemLine(tr("Dieser Server wurde abgesperrt.") + QStringLiteral("\r\n") +
               tr("Versuche es später nochmal."));
}

void CGameClient::On(const msg::AnonymousRefused&) {
    SystemLine(tr("Dieser Server wurde für anonyme Spieler abgesperrt."));
}

void CGameClient::On(const msg::ServerFull&) {
    SystemLine(tr("Die max. Anzahl Spieler ist erreicht! Sorry."));
}

void CGameClient::On(const msg::GuestbookNotice&) {
    SystemLine(tr("•Du hast eine neue Nachricht in deinem Gästebuch•"));
}

void CGameClient::On(const msg::Outdated&) {
    SystemLine(tr("Deine Version ist mit dem Server nicht kompatibel und veraltet!"));
}

void CGameClient::On(const msg::TurnChange& m) {
    // kNobodyMoves itself is let through as the next player, while the colour that ended its turn
    // must be a real one.
    if (m.next > kNobodyMoves || !IsColour(m.ended))
        return;
    m_game.RemoteTurnChange(m.ended, m.next);
}

void CGameClient::On(const msg::Pieces& m) {
    if (!IsColour(m.colour))
        return;
    // All fields are checked before any is applied, so one bad value rejects the whole message and
    // the board is never half updated.
    for (const int field : m.fields)
        if (!IsPieceValue(m.colour, field))
            return;
    m_game.ApplyRemotePieces(m.colour, m.fields, true);
}

void CGameClient::On(const msg::GameStart& m) {
    // A latecomer's start names no colour: the game gets -1 and the console line is left out, but
    // the window and board are still brought up to date.
    const bool announced = m.colour != kLatecomer && IsColour(m.colour);
    m_game.RemoteGameStart(announced ? m.colour : -1, m.isPublic);
    if (announced)
        m_window.SetConsoleLine(2, tr("Online-Spiel wurde vom Server gestartet.").toStdString());
    m_window.OnClientGameStarted();
    m_game.Effects().RedrawBoard();
}

void CGameClient::On(const msg::Turn& m) {
    if (!IsSeat(m.seat) || !IsColour(m.ended))
        return;
    m_game.TurnReceived(m.seat, m.ended);
}

void CGameClient::On(const msg::Welcome& m) {
    const int seat = m.seat;
    // Accepted only after a seat offer was answered, so a second welcome cannot clear the chat
    // again.
    if (!IsSeat(seat) || m_state != State::Joining)
        return;
    const GameState& s = m_game.State();
    // If the roster already holds the nickname, the seat keeps the name it has.
    if (!m_anonymous && !m_roster.Holds(m_nickname))
        m_game.SetPlayerName(seat, m_nickname);
    // Read after SetPlayerName, so the greeting shows the name now in force.
    const std::string& name = s.g_playerName[Index(seat)];
    const Rgb own = s.g_textColour[Index(seat)];
    m_roster.Add(seat);
    m_window.ClearChat();
    m_window.AppendLine(tr("           Verbunden mit TAVO-Server 'UNKNOWN'").toStdString(), s.g_systemColour,
                        true);
    m_window.AppendLine("", s.g_systemColour, true);
    // Pads short names toward the middle: 5 bytes give 28 spaces. Beyond 33 the value is negative
    // and must be clamped before the cast, which would make it huge.
    const int pad = 33 - static_cast<int>(name.size());
    m_window.AppendLine(" " + std::string(pad > 0 ? static_cast<std::size_t>(pad) : 0, ' ') +
                            tr("Willkommen %1 !").arg(QString::fromStdString(name)).toStdString(),
                        own, true);
    m_window.AppendLine("", s.g_systemColour, true);
    m_window.ClearConsole();
    m_window.SetConsoleLine(0, tr("STATUS: VERBUNDEN -> NAME: NONAME").toStdString());
    m_window.SetConsoleLine(1, " ");
    m_window.SetConsoleLine(2, (m.gameRunning ? tr("Ein Online-Spiel wurde bereits gestartet.")
                                              : tr("Es wurde noch kein Online-Spiel gestartet."))
                                   .toStdString());
    m_window.SetConsoleLine(3, tr("Du kannst jetzt mit allen Spielern chatten.").toStdString());
    m_game.Welcomed(m.isPublic, m.noWinnerYet);
    // From here on chat lines and ended turns arm the answer deadline.
    m_state = State::Connected;
    m_seat = seat;
    m_window.OnClientConnected();
}

// Nothing a server sends may start a line of its own in the chat or the player list.
void CGameClient::On(const msg::ChatLine& m) {
    const GameState& s = m_game.State();
    const Rgb colour = m.speaker < 4 ? s.g_textColour[Index(m.speaker)] : s.g_systemColour;
    m_window.AppendLine("(" + WithoutControls(m.name) + ") " + WithoutControls(m.text), colour, true);
}

void CGameClient::On(const msg::Rename& m) {
    const std::string name = WithoutControls(m.newName);
    // Announced with the old name before SetPlayerName overwrites it.
    m_game.AnnounceRename(m.colour, WithoutControls(m.oldName), name, m_game.State().g_publicGame);
    m_game.SetPlayerName(m.colour, name);
    m_roster.Changed(m.colour);
}

void CGameClient::On(const msg::PlayerList& m) {
    // The list replaces the roster as a whole; entries with an invalid seat are skipped.
    m_roster.Clear();
    for (const auto& player : m.players) {
        if (!IsColour(player.seat))
            continue;
        m_game.SetPlayerName(player.seat, WithoutControls(player.name));
        m_roster.Add(player.seat);
    }
}

void CGameClient::On(const msg::PlayerEntered& m) {
    const std::string name = WithoutControls(m.name);
    m_game.AnnounceEntered(m.colour, name);
    // A colour holds one row: a second entry without a leave replaces the first.
    RemoveRow(m.colour);
    m_game.SetPlayerName(m.colour, name);
    m_roster.Add(m.colour);
}

void CGameClient::On(const msg::ClientAddresses& m) {
    const GameState& s = m_game.State();
    m_window.AppendLine(tr("Angemeldete Clients:").toStdString(), s.g_systemColour, true);
    for (const auto& client : m.clients)
        m_window.AppendLine(WithoutControls(client.address),
                            IsColour(client.seat) ? s.g_textColour[Index(client.seat)] : s.g_systemColour,
                            true);
    if (m.clients.empty())
        m_window.AppendLine(tr("Im Moment sind keine weiteren Clients angemeldet.").toStdString(),
                            s.g_systemColour, true);
}

// The common end for a peer's close, a timeout and an overfull send queue. The guard makes a
// second call do nothing.
void CGameClient::ConnectionClosed(bool lost) {
    if (m_state == State::Closed)
        return;
    // Set before anything else, so that a call coming back here from the steps below returns at
    // once.
    m_state = State::Closed;
    m_lost = lost;
    m_deadline.stop();
    m_peerEnd.Release();
    if (m_socket) {
        m_socket->disconnect(this);
        CloseInOrder(m_socket);
        m_socket->abort();
        // Deferred, because this may be running inside one of the socket's own signals.
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // Seat and name are saved before the game is told to leave the network. A connection that
    // ended before the welcome leaves -1 and an empty name.
    m_lastSeat = m_seat;
    m_lastName = IsSeat(m_seat) ? m_game.State().g_playerName[Index(m_seat)] : std::string();
    m_reassembler.Reset();
    m_window.ClearConsole();
    m_roster.Clear();
    // A closed game is the host's choice; a lost one is not, and its board is not played on.
    const Rgb system = m_game.State().g_systemColour;
    if (lost) {
        m_window.AppendLine(tr("Die Verbindung zum Server ist abgebrochen.").toStdString(), system, true);
        m_game.ConnectionLost();
    } else {
        m_window.AppendLine(tr("Der Server hat das Spiel beendet.").toStdString(), system, true);
        m_game.LeaveNetwork();
    }
    m_window.OnClientDisconnected();
    // Emitted last, when the socket is gone and the state is Closed, so a slot can start a new
    // connection.
    emit Closed(lost);
}

} // namespace tavo::net
