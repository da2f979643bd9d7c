// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game server's connections: listening, seats' sockets, holding, refusing, slow readers.
#include "net/seattransport.h"

#include "net/socketio.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace tavo::net {

namespace {

Q_LOGGING_CATEGORY(lcTransport, "tavo.server", QtInfoMsg)

// A closing connection whose peer does not read is not kept waiting for it longer than this.
constexpr int kCloseGraceMs = 5000;
// Connections held while their address has an offer unanswered: per address, and in all.
constexpr std::size_t kWaitingPerAddress = 2;
constexpr std::size_t kMostWaiting = 8;
// A flooding peer waits in its own buffer; what is read is handled a slice at a time.
constexpr qint64 kReadBuffer = 64 * 1024;

} // namespace

CSeatTransport::CSeatTransport(ISeatTraffic& traffic, const ServerOptions& options, QObject* parent)
    : QObject(parent), m_traffic(traffic), m_options(options) {}

CSeatTransport::~CSeatTransport() {
    Close();
}

quint16 CSeatTransport::GamePort() const {
    return m_listen ? m_listen->serverPort() : 0;
}
quint16 CSeatTransport::InfoPort() const {
    return m_info ? m_info->serverPort() : 0;
}

OpenResult CSeatTransport::Listen() {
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
    connect(m_listen, &QTcpServer::newConnection, this, &CSeatTransport::Accept);
    connect(m_info, &QTcpServer::newConnection, this, &CSeatTransport::AnswerInfoRequest);
    return {};
}

void CSeatTransport::Forget(Seat& seat) {
    seat.peerEnd.Release();
    if (seat.socket) {
        seat.socket->disconnect(this);
        CloseInOrder(seat.socket);
        seat.socket->abort();
        seat.socket->deleteLater();
    }
    seat.socket = nullptr;
    seat.reassembler.Reset();
    seat.dropping = false;
}

void CSeatTransport::Close() {
    for (Seat& seat : m_seats)
        Forget(seat);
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
}

void CSeatTransport::CloseInfoPort() {
    delete m_info;
    m_info = nullptr;
}

void CSeatTransport::Accept() {
    while (m_listen && m_listen->hasPendingConnections()) {
        QTcpSocket* socket = m_listen->nextPendingConnection();
        if (!socket) {
            m_traffic.OnAcceptFailed();
            return;
        }
        const std::string peer = QHostAddress(socket->peerAddress().toIPv4Address()).toString().toStdString();
        m_traffic.OnConnection(socket, peer);
    }
}

void CSeatTransport::AnswerInfoRequest() {
    while (m_info && m_info->hasPendingConnections()) {
        QTcpSocket* socket = m_info->nextPendingConnection();
        const auto answer = m_traffic.InfoAnswer();
        socket->write(reinterpret_cast<const char*>(answer.data()), static_cast<qint64>(answer.size()));
        CloseWhenSent(socket);
    }
}

void CSeatTransport::Attach(int s, QTcpSocket* socket) {
    Seat& seat = m_seats[Index(s)];
    // The seat's connection outlives the listening socket's own children.
    socket->setParent(this);
    seat.reassembler.Reset();
    seat.dropping = false;
    socket->setReadBufferSize(kReadBuffer);
    WatchPeer(socket);
    seat.peerEnd.Watch(socket);
    Bind(s, socket);
}

void CSeatTransport::Bind(int s, QTcpSocket* socket) {
    m_seats[Index(s)].socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
    connect(socket, &QTcpSocket::disconnected, this, [this, s, socket] { Gone(s, socket); });
    // A time-out or a reset may end the connection without its disconnected signal.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, s, socket](QAbstractSocket::SocketError) {
        if (socket->state() == QAbstractSocket::UnconnectedState)
            Gone(s, socket);
    });
}

void CSeatTransport::Gone(int s, QTcpSocket* socket) {
    Seat& seat = m_seats[Index(s)];
    if (seat.socket != socket)
        return;
    const bool lost = !seat.peerEnd.ClosedInOrder();
    seat.peerEnd.Release();
    m_traffic.OnSeatGone(s, lost);
}

void CSeatTransport::Move(int from, int to) {
    Seat& old = m_seats[Index(from)];
    Seat& seat = m_seats[Index(to)];
    QTcpSocket* socket = old.socket;
    if (!socket || seat.socket)
        return;
    socket->disconnect(this);
    old.socket = nullptr;
    // Moved right after its join answer, before it is welcomed: nothing else came that counts.
    seat.reassembler.Reset();
    seat.dropping = false;
    seat.peerEnd.Watch(socket);
    old.peerEnd.Release();
    Bind(to, socket);
}

void CSeatTransport::Release(int s) {
    Seat& seat = m_seats[Index(s)];
    seat.peerEnd.Release();
    if (seat.socket) {
        QTcpSocket* socket = seat.socket;
        seat.socket = nullptr;
        socket->disconnect(this);
        CloseWhenSent(socket);
    }
    seat.reassembler.Reset();
    seat.dropping = false;
}

void CSeatTransport::Refuse(QTcpSocket* socket, const ServerMessage& refusal) {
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
void CSeatTransport::CloseWhenSent(QTcpSocket* socket) {
    CloseInOrder(socket);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    else
        QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
}

bool CSeatTransport::Hold(QTcpSocket* socket, const std::string& peer, int holdMs) {
    const auto sameAddress = static_cast<std::size_t>(std::count_if(
        m_waiting.begin(), m_waiting.end(), [&peer](const Waiting& w) { return w.peer == peer; }));
    if (sameAddress >= kWaitingPerAddress || m_waiting.size() >= kMostWaiting)
        return false;
    socket->setParent(this);
    socket->setReadBufferSize(kReadBuffer);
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
    QTimer::singleShot(holdMs, socket, [this, socket, forget] {
        if (forget()) {
            socket->disconnect(this);
            Refuse(socket, msg::ServerFull{});
        }
    });
    return true;
}

void CSeatTransport::ServeWaitingSoon() {
    if (!m_waiting.empty())
        QMetaObject::invokeMethod(this, &CSeatTransport::ServeWaiting, Qt::QueuedConnection);
}

void CSeatTransport::ServeWaiting() {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (!it->socket) {
            it = m_waiting.erase(it);
            continue;
        }
        if (m_traffic.OfferPendingFor(it->peer)) {
            ++it;
            continue;
        }
        QTcpSocket* socket = it->socket;
        const std::string peer = it->peer;
        m_waiting.erase(it);
        socket->disconnect(this);
        m_traffic.OnConnection(socket, peer);
        it = m_waiting.begin();
    }
}

void CSeatTransport::Write(int s, const WirePacket& packet) {
    QTcpSocket* socket = m_seats[Index(s)].socket;
    if (socket && socket->bytesToWrite() > m_options.maxQueuedBytes) {
        DropSlowReader(s);
        return;
    }
    WritePacket(socket, packet);
}

// After the broadcast under way: the seat's leaving sends packets of its own.
void CSeatTransport::DropSlowReader(int s) {
    Seat& seat = m_seats[Index(s)];
    if (seat.dropping)
        return;
    seat.dropping = true;
    qCInfo(lcTransport) << "seat" << s << "dropped: it reads nothing of its queued output";
    QMetaObject::invokeMethod(
        this,
        [this, s, socket = QPointer<QTcpSocket>(seat.socket)] {
            Seat& dropped = m_seats[Index(s)];
            if (!socket || dropped.socket != socket)
                return;
            dropped.socket = nullptr;
            dropped.peerEnd.Release();
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            m_traffic.OnSeatGone(s, true);
        },
        Qt::QueuedConnection);
}

void CSeatTransport::Read(int s) {
    QTcpSocket* socket = m_seats[Index(s)].socket;
    if (!socket)
        return;
    ReadBuffer buffer;
    const std::span<const std::uint8_t> got = ReadSlice(socket, buffer);
    if (got.empty())
        return;
    Feed(s, got);
    // Let the window and the other seats have their turn before the rest.
    if (m_seats[Index(s)].socket == socket && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            this,
            [this, s, guard = QPointer<QTcpSocket>(socket)] {
                if (guard && m_seats[Index(s)].socket == guard)
                    Read(s);
            },
            Qt::QueuedConnection);
}

void CSeatTransport::Feed(int s, std::span<const std::uint8_t> bytes) {
    if (!IsSeat(s))
        return;
    m_seats[Index(s)].reassembler.Feed(
        bytes,
        [this, s](const PacketHeader& header) {
            if (const auto message = DecodeClientHeader(header))
                m_traffic.OnMessage(s, *message);
        },
        [this, s](const TextBlock& block) {
            if (const auto message = DecodeClientBlock(block))
                m_traffic.OnMessage(s, *message);
        });
}

} // namespace tavo::net
