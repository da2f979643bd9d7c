// The game server: opening, admission, relays, turns, seats leaving, the own addresses.
#include "net/server.h"

#include "game/imageids.h"
#include "game/movecheck.h"
#include "net/hostlookup.h"
#include "net/netwindow.h"
#include "net/socketio.h"
#include "platform/userinterface.h"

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

const QString kOnlineCaption = QStringLiteral("TAVO [Onlinespiel]");
const QString kErrorCaption = QStringLiteral("TAVO [Fehler]");
const QString kCriticalCaption = QStringLiteral("TAVO [Kritischer Netzwerkfehler]");

} // namespace

CGameServer::CGameServer(CGame& game, INetWindow& window, IUserInterface& ui, IHostLookup& lookup,
                         ServerOptions options, QObject* parent)
    : QObject(parent), m_game(game), m_window(window), m_ui(ui), m_lookup(lookup),
      m_options(std::move(options)), m_squat(m_options.squat) {
    m_clock.start();
    for (int s = 0; s < 3; ++s) {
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

int CGameServer::ClientCount() const {
    int count = 0;
    for (const Seat& seat : m_seats)
        count += seat.state != SeatState::Free;
    return count;
}

ServerView CGameServer::View() const {
    ServerView view{m_game.Cells(), m_game.State(), {}, {}, false, false, {}};
    for (int s = 0; s < 3; ++s) {
        view.seatUsed[Index(s)] = SeatUsed(s);
        view.seatAddress[Index(s)] = m_seats[Index(s)].address;
    }
    view.lockedForAll = m_lockedForAll;
    view.lockedForAnonymous = m_lockedForAnonymous;
    view.homePage = m_options.homePage.toStdString();
    return view;
}

void EnforcePublicSpeed(GameState& state, IUserInterface& ui) {
    if (state.g_computerSpeedMs >= 500)
        return;
    ui.MessageBox(
        nullptr, QStringLiteral("TAVO [Computergeschwindigkeit]"),
        QStringLiteral("Für öffentliche Onlinespiele beträgt die maximal erlaubte\nGeschwindigkeit der "
                       "Computerspieler 500ms/Zug.\n\nDie Geschwindigkeit wurde auf 500ms pro Zug gesetzt."),
        MsgIcon::Exclamation, MsgButtons::Ok);
    state.g_computerSpeedMs = 500;
}

// --- opening and closing ------------------------------------------------------------------------

bool CGameServer::OpenServer() {
    m_window.ClearChat();
    auto* listen = new QTcpServer(this);
    listen->setMaxPendingConnections(4);
    if (!listen->listen(m_options.bind, m_options.gamePort)) {
        const bool inUse = listen->serverError() == QAbstractSocket::AddressInUseError;
        delete listen;
        m_ui.MessageBox(
            nullptr, inUse ? kErrorCaption : kOnlineCaption,
            inUse ? QStringLiteral("Die Socketinitialisierung ist fehlgeschlagen.\n\nPro Computer kann "
                                   "immer nur ein Server geöffnet werden.")
                  : QStringLiteral("Server konnte nicht geöffnet werden! - Code 1"),
            MsgIcon::Stop, MsgButtons::Ok);
        return false;
    }
    auto* info = new QTcpServer(this);
    info->setMaxPendingConnections(4);
    if (!info->listen(m_options.bind, m_options.infoPort)) {
        // The window does not enter the server role, so the game port is closed again.
        delete info;
        delete listen;
        return false;
    }
    m_listen = listen;
    m_info = info;
    connect(m_listen, &QTcpServer::newConnection, this, &CGameServer::AcceptClient);
    connect(m_info, &QTcpServer::newConnection, this, &CGameServer::AnswerInfoRequest);

    m_window.ClearConsole();
    m_window.SetConsoleLine(0, "Server geöffnet - TCP/IP:  Bitte warten...");
    m_window.ClearPlayerList();
    const GameState& s = m_game.State();
    m_window.AppendPlayer(s.g_playerName[kGreen], s.g_textColour[kGreen]);
    const std::weak_ptr<bool> alive = m_alive;
    m_lookup.LookUpOwnAddresses([this, alive](bool ok, const QStringList& addresses) {
        if (!alive.expired() && IsOpen())
            OnOwnAddresses(ok, addresses);
    });
    m_game.State().g_netRole = kServer;
    m_window.OnServerOpened();
    return true;
}

void CGameServer::Close() {
    for (int s = 0; s < 3; ++s) {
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
        m_game.State().g_remotePlays[Index(s)] = false;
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
    if (m_game.State().g_netRole == kServer)
        m_game.State().g_netRole = kNotNetworked;
}

void CGameServer::StartGameWith(int c) {
    if (!IsColour(c) || !IsOpen())
        return;
    GameState& st = m_game.State();
    if (st.g_publicGame && st.g_computerSpeedMs < 500) {
        m_ui.MessageBox(
            nullptr, QStringLiteral("TAVO [Computergeschwindigkeit]"),
            QStringLiteral("Für öffentliche Onlinespiele beträgt die maximal erlaubte\nGeschwindigkeit "
                           "der Computerspieler 500ms/Zug.\n\nDie Geschwindigkeit wurde auf 500ms pro Zug "
                           "gesetzt."),
            MsgIcon::Exclamation, MsgButtons::Ok);
        st.g_computerSpeedMs = 500;
    }
    m_game.ResetGame();
    st.g_turn.fill(false);
    st.g_noWinnerYet = true;
    st.g_firstThrowPending = false;
    st.g_finishPoints = 40;
    st.g_remoteTurnColour = c;
    st.g_computer[kGreen] = false;
    for (int seat = 0; seat < 3; ++seat)
        st.g_computer[Index(seat)] = !st.g_remotePlays[Index(seat)];
    m_window.AppendLine("Spiel wurde gestartet. ", st.g_systemColour, true);
    m_window.AppendLine(st.g_playerName[Index(c)], st.g_textColour[Index(c)], false);
    m_window.AppendLine(" beginnt.", st.g_systemColour, false);
    for (int k = 0; k < 4; ++k)
        m_game.Effects().SetDieFace(k, m_game.IdleFace(k));
    m_game.Effects().SetDieFace(c, st.g_computer[Index(c)] ? ico::kComputerActive : ico::kPersonActive);
    SendToClients(3, c, 'S', {}, -1);
    SendToClients(3, 3, 'R', {}, c);
    if (c < 3 && st.g_remotePlays[Index(c)])
        SendToClients(c, 3, 'T', {}, -1);
    else
        st.g_turn[Index(c)] = true;
    st.g_onlineGame = true;
    m_window.OnServerGameStarted();
    m_window.ClearChatInput();
}

void CGameServer::ToggleAllowPlay(int s) {
    if (!IsSeat(s) || m_seats[Index(s)].state != SeatState::Admitted)
        return;
    GameState& st = m_game.State();
    const int before = (s + 3) % 4; // the colour before s in turn order
    if (st.g_remotePlays[Index(s)]) {
        int playing = 0;
        for (bool plays : st.g_remotePlays)
            playing += plays;
        if (playing == 1 && st.g_computer[kGreen] && st.g_publicGame && st.g_onlineGame) {
            m_ui.MessageBox(
                nullptr, QStringLiteral("TAVO [KI]"),
                QStringLiteral("In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer "
                               "fahren zu lassen."),
                MsgIcon::Exclamation, MsgButtons::Ok);
            return;
        }
        st.g_remotePlays[Index(s)] = false;
        m_window.OnAllowPlayChanged(s, false);
        Line(s, " kann jetzt nur noch chatten.");
        SendToClients(3, s, 'A', {}, -1);
        ComputerTakesOver(s);
        return;
    }
    // While the computer is inside this colour's turn, it finishes the turn: handing over now would
    // leave the colour to nobody. The client plays from its next turn on.
    const bool computerMidTurn = st.g_turn[Index(s)] && st.g_tries != 0;
    if (!computerMidTurn)
        st.g_computer[Index(s)] = false;
    st.g_remotePlays[Index(s)] = true;
    m_window.OnAllowPlayChanged(s, true);
    Line(s, " spielt jetzt auch mit.");
    SendToClients(3, s, 'A', {}, -1);
    if (st.g_turn[Index(s)] && st.g_tries == 0) {
        st.g_turn[Index(s)] = false;
        st.g_remoteTurnColour = s;
        SendToClients(s, before, 'T', {}, -1);
    }
}

void CGameServer::ToggleLockAnonymous() {
    const GameState& st = m_game.State();
    m_lockedForAnonymous = !m_lockedForAnonymous;
    m_window.AppendLine(m_lockedForAnonymous ? "Das Spiel wurde für anonyme Spieler abgesperrt."
                                             : "Das Spiel wurde für alle Spieler aufgesperrt.",
                        st.g_systemColour, true);
    m_window.OnLocksChanged(m_lockedForAll, m_lockedForAnonymous);
    SendToClients(3, 3, 'C', {}, -1);
}

void CGameServer::ToggleLockAll() {
    const GameState& st = m_game.State();
    m_lockedForAll = !m_lockedForAll;
    m_window.AppendLine(m_lockedForAll ? "Der Server wurde für alle Spieler abgesperrt."
                                       : "Der Server wurde für alle Spieler aufgesperrt.",
                        st.g_systemColour, true);
    m_window.OnLocksChanged(m_lockedForAll, m_lockedForAnonymous);
    SendToClients(3, 3, 'X', {}, -1);
}

void CGameServer::ShowClientAddresses() {
    const GameState& st = m_game.State();
    if (ClientCount() > 0) {
        m_window.AppendLine("Angemeldete Clients:", st.g_systemColour, true);
        for (int s = 0; s < 3; ++s)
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
    GameState& st = m_game.State();
    st.g_onlineGame = false;
    Close();
    for (int c = 0; c < 4; ++c)
        st.g_playerName[Index(c)] = kDefaultPlayerName[Index(c)];
    m_window.OnServerClosed();
    m_lockedForAll = false;
    m_lockedForAnonymous = false;
    m_window.ClearChatInput();
}

// --- writing ------------------------------------------------------------------------------------

void CGameServer::SendToClients(int dest, int value, char type, std::string_view text, int extra, int shout) {
    const ServerView view = View();
    for (int seat : Recipients(view, dest, type, value, extra)) {
        QTcpSocket* socket = m_seats[Index(seat)].socket;
        if (socket && socket->bytesToWrite() > m_options.maxQueuedBytes) {
            DropSlowReader(seat);
            continue;
        }
        // Each seat's copy is built when it is written, as the builder reads the state of the moment.
        WritePacket(socket, BuildServerPacket(View(), seat, value, type, text, extra, shout));
    }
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

void CGameServer::RefuseWith(QTcpSocket* socket, char type) {
    PacketHeader header;
    header.type = type;
    const auto bytes = EncodeHeader(header);
    socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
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
            m_ui.MessageBox(nullptr, kCriticalCaption,
                            QStringLiteral("Fehler beim Verbinden mit dem Client (Accept)"), MsgIcon::Stop,
                            MsgButtons::Ok);
            return;
        }
        TakeConnection(socket);
    }
}

void CGameServer::TakeConnection(QTcpSocket* socket) {
    if (ClientCount() >= 3)
        return RefuseWith(socket, 'Q');
    if (m_lockedForAll)
        return RefuseWith(socket, 'L');
    const std::string peer = QHostAddress(socket->peerAddress().toIPv4Address()).toString().toStdString();
    // Answered as a full server: it left too many offers unanswered, or flooded.
    if (m_squat.Refused(peer, m_clock.elapsed())) {
        qCInfo(lcServer) << "refused" << peer.c_str() << "for a while";
        return RefuseWith(socket, 'Q');
    }
    if (OfferPendingFor(peer)) {
        const auto sameAddress = static_cast<std::size_t>(std::count_if(
            m_waiting.begin(), m_waiting.end(), [&peer](const Waiting& w) { return w.peer == peer; }));
        if (sameAddress >= kWaitingPerAddress || m_waiting.size() >= kMostWaiting)
            return RefuseWith(socket, 'Q');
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
            RefuseWith(socket, 'Q');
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
    SendToClients(s, s, 'J', {}, -1);
    seat.joinTimer->start();
    RecountSeats();
    if (ClientCount() == 1 && m_window.IsMinimized())
        m_window.StartFlashing();
}

void CGameServer::AnswerInfoRequest() {
    while (m_info && m_info->hasPendingConnections()) {
        QTcpSocket* socket = m_info->nextPendingConnection();
        std::array<bool, 3> used{};
        for (int s = 0; s < 3; ++s)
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
    for (int s = 0; s < 3; ++s) {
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
        bytes, [this, s](const PacketHeader& header) { OnHeader(s, header); },
        [this, s](const TextBlock& block) { OnBlock(s, block); });
}

void CGameServer::OnHeader(int s, const PacketHeader& h) {
    if (m_seats[Index(s)].state == SeatState::Free)
        return;
    const bool admitted = m_seats[Index(s)].state == SeatState::Admitted;
    switch (h.type) {
    case 'G':
        if (admitted && h.word[0] >= 1 && h.word[0] <= 17 && Admit(s, CFloodGuard::Kind::Shout)) {
            SendToClients(3, s, 'G', {}, -1, h.word[0]);
            m_window.PlayShout(h.word[0], s);
        }
        break;
    case 'D':
        OnDice(s, h);
        break;
    case 'P':
        OnPieces(s, h);
        break;
    case 'T':
        OnTurnOver(s, h);
        break;
    case 'k':
        if (admitted && IsSeat(h.word[0]) && SeatUsed(h.word[0]) && m_seats[Index(s)].moderator)
            RemoveClient(h.word[0], true, s);
        break;
    case 'w':
        if (admitted && m_seats[Index(s)].moderator)
            SendToClients(s, -1, 'w', {}, -1);
        break;
    default:
        break;
    }
}

// Only the admitted client that plays the colour and holds its turn may speak for it.
bool CGameServer::HoldsTurn(int s, int colour) const {
    const GameState& st = m_game.State();
    return m_seats[Index(s)].state == SeatState::Admitted && st.g_remotePlays[Index(s)] &&
           st.g_remoteTurnColour == s && colour == s;
}

void CGameServer::OnDice(int s, const PacketHeader& h) {
    const int c = h.word[0];
    const int d = h.word[1];
    if (!HoldsTurn(s, c) || d < 1 || d > 6)
        return;
    GameState& st = m_game.State();
    m_game.Cells().SetDie(c, d);
    st.g_lastDie[Index(c)] = static_cast<std::uint16_t>(d);
    st.g_tries = h.word[2];
    SendToClients(3, c, 'D', {}, s);
    m_game.Effects().SetDieFace(c,
                                (st.g_computer[Index(c)] ? ico::kComputerLastDie : ico::kPersonLastDie) + d);
}

void CGameServer::OnPieces(int s, const PacketHeader& h) {
    const int c = h.word[0];
    if (!HoldsTurn(s, c))
        return;
    OwnPieces own{};
    OwnPieces after{};
    for (int i = 0; i < 4; ++i) {
        own[Index(i)] = m_game.Cells().Piece(c, i);
        after[Index(i)] = h.word[Index(i + 1)];
    }
    // Only the one move its die allows, as the rules would have made it, is replayed and relayed.
    const GameState& st = m_game.State();
    const auto moved = st.g_finished[Index(c)]
                           ? std::nullopt
                           : ReportedMovePiece(own, c, m_game.Cells().Die(c), st.g_tries != 0, after);
    if (!moved) {
        qCInfo(lcServer) << "seat" << s << "reported a move the rules do not allow:" << after[0] << after[1]
                         << after[2] << after[3] << "die" << m_game.Cells().Die(c);
        return;
    }
    const int o = own[Index(*moved)];
    m_game.Cells().SetPiece(c, *moved, after[Index(*moved)]);
    m_game.ExecuteMove(o == 0 ? HouseSlot(c, *moved) : o, after[Index(*moved)], c, false);
    for (int n = 0; n < 3; ++n)
        SendToClients(3, s, 'P', {}, s);
}

void CGameServer::OnTurnOver(int s, const PacketHeader& h) {
    if (!HoldsTurn(s, s))
        return;
    GameState& st = m_game.State();
    int next = (s + 1) % 4;
    st.g_turn.fill(false);
    st.g_firstThrowPending = false;
    OwnPieces own{};
    for (int i = 0; i < 4; ++i)
        own[Index(i)] = m_game.Cells().Piece(s, i);
    // A finish counts only with every piece in the goal row on this board.
    const bool finished = h.word[0] == 1 && AllHome(own, s);
    if (h.word[0] == 1 && !finished)
        qCInfo(lcServer) << "seat" << s << "reported a finish without its pieces home";
    if (finished) {
        st.g_finished[Index(s)] = true;
        if (st.g_noWinnerYet) {
            st.g_noWinnerYet = false;
            Line(s, " hat das Spiel gewonnen! Herzlichen Glückwunsch!");
        } else {
            st.g_finishPoints -= 10;
            Line(s, " hat alle Figuren nach Hause gebracht!");
        }
        SendToClients(3, s, 'F', {}, -1);
        if (st.g_publicGame && st.g_remotePlays[Index(s)])
            m_game.Effects().StartFinishPoints(s, st.g_finishPoints);
    }
    for (int k = 0; k < 4 && st.g_finished[Index(next)]; ++k)
        next = (next + 1) % 4;
    if (st.g_finished[Index(next)]) {
        m_window.AppendLine("Alle Figuren wurden sicher ins Ziel gezogen!", st.g_systemColour, true);
        SendToClients(3, -1, 'E', {}, -1);
        st.g_remoteTurnColour = -1;
        return;
    }
    if (st.g_computer[Index(next)]) {
        m_game.Effects().SetDieFace(next, ico::kComputerActive);
        m_game.Effects().RestartComputerTimer(st.g_computerSpeedMs);
    } else {
        m_game.Effects().SetDieFace(next, ico::kPersonActive);
    }
    SendToClients(3, s, 'R', {}, next);
    if (next < 3 && st.g_remotePlays[Index(next)]) {
        SendToClients(next, s, 'T', {}, -1);
        st.g_remoteTurnColour = next;
    } else {
        m_game.Cells().SetDie(next, 0);
        st.g_tries = 0;
        st.g_remoteTurnColour = -1;
        st.g_turn[Index(next)] = true;
    }
}

void CGameServer::OnBlock(int s, const TextBlock& block) {
    const SeatState state = m_seats[Index(s)].state;
    if (state == SeatState::Free)
        return;
    const std::string name = Cp1252ToUtf8(block.Name());
    // A typed line holds no control characters; a received one must not break lines here or there.
    const std::string text = WithoutControls(Cp1252ToUtf8(block.text));
    if (block.kind == 20) {
        if (state == SeatState::Offered)
            OnJoinAnswer(s, name, block.text);
        return;
    }
    if (state != SeatState::Admitted)
        return; // nothing but the join answer before the admission
    if (block.kind == 5) {
        OnRenameRequest(s, name, block.text);
        return;
    }
    if (!Admit(s, CFloodGuard::Kind::Chat))
        return;
    SendToClients(3, s, 'M', text, -1);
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
    if (m_window.PlayerRowStartsWith(name)) {
        RemoveClient(s, false, -1);
        return;
    }
    const GameState& st = m_game.State();
    const bool anonymous = name == st.g_playerName[Index(s)];
    if (anonymous && m_lockedForAnonymous) {
        SendToClients(s, -1, 'O', {}, -1);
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
    GameState& st = m_game.State();
    m_window.AppendLine(name, st.g_textColour[Index(s)], true);
    m_window.AppendLine(" hat das Spiel betreten.", st.g_systemColour, false);
    m_window.AppendPlayer(name, st.g_textColour[Index(s)]);
    st.g_playerName[Index(s)] = name;
    SendToClients(s, -1, 'B', {}, -1);
    SendToClients(3, s, 'Y', name, s);
    if (st.g_onlineGame) {
        m_window.OnSeatAdmitted(s, false);
        SendToClients(s, 4, 'S', {}, -1);
        for (int c = 0; c < 4; ++c) {
            SendToClients(s, c, 'P', {}, -1);
            SendToClients(s, c, 'D', {}, -1);
            SendToClients(s, c, 'R', {}, st.g_turn[Index(c)] ? c : 5);
        }
    } else {
        m_window.OnSeatAdmitted(s, true);
        st.g_remotePlays[Index(s)] = true;
    }
    SendToClients(s, -1, 'W', {}, -1);
}

// Rows that begin with the name, in any case, and the default names, as a join is tested.
bool CGameServer::NameTaken(const std::string& name) const {
    for (int c = 0; c < 4; ++c)
        if (name == kDefaultPlayerName[Index(c)])
            return true;
    return m_window.PlayerRowStartsWith(name);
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
    GameState& st = m_game.State();
    const Rgb colour = st.g_textColour[Index(s)];
    const std::string old = st.g_playerName[Index(s)];
    m_window.AppendLine(old, colour, true);
    m_window.AppendLine(" heißt jetzt ", st.g_systemColour, false);
    m_window.AppendLine(name, colour, false);
    const int row = m_window.FindPlayer(old);
    if (row >= 0)
        m_window.ReplacePlayer(row, name, colour);
    SendToClients(3, s, 'N', name, -1);
    st.g_playerName[Index(s)] = name;
}

// --- seats leaving ------------------------------------------------------------------------------

void CGameServer::Line(int colour, std::string_view rest) {
    const GameState& st = m_game.State();
    m_window.AppendLine(st.g_playerName[Index(colour)], st.g_textColour[Index(colour)], true);
    m_window.AppendLine(rest, st.g_systemColour, false);
}

void CGameServer::HandBackGreen() {
    GameState& st = m_game.State();
    const bool anyPlays = st.g_remotePlays[0] || st.g_remotePlays[1] || st.g_remotePlays[2];
    if (anyPlays || !st.g_computer[kGreen] || !st.g_publicGame)
        return;
    st.g_computer[kGreen] = false;
    SendToClients(3, 1, 'I', {}, -1);
    Line(kGreen, " spielt jetzt wieder mit.");
}

void CGameServer::ComputerTakesOver(int s) {
    GameState& st = m_game.State();
    st.g_computer[Index(s)] = true;
    if (st.g_remoteTurnColour != s)
        return;
    st.g_turn[Index(s)] = true;
    st.g_remoteTurnColour = -1;
    if (m_game.Cells().Die(s) != 0)
        m_game.ComputerMove(s);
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
    m_game.State().g_remotePlays[Index(s)] = false;
    ScheduleWaiting();
}

void CGameServer::SeatClosed(int s) {
    GameState& st = m_game.State();
    const bool wasAdmitted = m_seats[Index(s)].state == SeatState::Admitted;
    FreeSeat(s);
    RecountSeats();
    HandBackGreen();
    ComputerTakesOver(s);
    const int row = wasAdmitted ? m_window.FindPlayer(st.g_playerName[Index(s)]) : -1;
    if (row >= 0)
        m_window.RemovePlayer(row);
    m_window.OnSeatFreed(s);
    Line(s, " hat das Spiel verlassen.");
    SendToClients(3, s, 'Z', {}, s);
    st.g_playerName[Index(s)] = kDefaultPlayerName[Index(s)];
}

void CGameServer::RemoveClient(int s, bool announce, int kicker) {
    if (!IsSeat(s) || m_game.State().g_netRole != kServer || !SeatUsed(s) || m_seats[Index(s)].moderator)
        return;
    GameState& st = m_game.State();
    const bool wasAdmitted = m_seats[Index(s)].state == SeatState::Admitted;
    FreeSeat(s);
    HandBackGreen();
    if (st.g_onlineGame)
        ComputerTakesOver(s);
    const int row = wasAdmitted ? m_window.FindPlayer(st.g_playerName[Index(s)]) : -1;
    if (row >= 0)
        m_window.RemovePlayer(row);
    m_window.OnSeatFreed(s);
    RecountSeats();
    if (announce && kicker == -1) {
        Line(s, " wurde vom Server gekickt.");
        SendToClients(3, s, 'K', {}, -1);
        m_window.ClearChatInput();
    } else if (announce && IsSeat(kicker)) {
        m_window.AppendLine(st.g_playerName[Index(s)], st.g_textColour[Index(s)], true);
        m_window.AppendLine(" wurde von ", st.g_systemColour, false);
        m_window.AppendLine(st.g_playerName[Index(kicker)], st.g_textColour[Index(kicker)], false);
        m_window.AppendLine(" gekickt.", st.g_systemColour, false);
        SendToClients(3, s, 'k', {}, kicker);
    }
    st.g_playerName[Index(s)] = kDefaultPlayerName[Index(s)];
}

void CGameServer::JoinTimeout(int s) {
    if (m_seats[Index(s)].state != SeatState::Offered)
        return;
    m_squat.TimedOut(m_seats[Index(s)].peer, m_clock.elapsed());
    SendToClients(s, -1, 'o', {}, -1);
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
    GameState& st = m_game.State();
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
        const QString text =
            lastAnswer == 2
                ? QStringLiteral(
                      "Du befindest dich wahrscheinlich hinter einem Router.\n\nUm einen Server hinter "
                      "Routern betreiben zu können,\nmüssen an diesem einige Einstellungen vorgenommen "
                      "werden.\nHilfe zu diesem Thema findest Du unter ") +
                      m_options.homePage + QStringLiteral("\n\nDer Server läuft jetzt nur im privaten Modus.")
                : QStringLiteral(
                      "Keine direkte Verbindung zum Internet vorhanden.\nOder Fehler beim Eintragen in die "
                      "Serverliste.\n\nDer Server läuft jetzt im privaten Modus.");
        m_ui.MessageBox(nullptr, QStringLiteral("TAVO-Connect"), text, MsgIcon::Exclamation, MsgButtons::Ok);
        st.g_publicGame = false;
    }
}

} // namespace tavo::net
