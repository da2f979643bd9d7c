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

std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

CGameClient::CGameClient(CGame& game, INetWindow& window, CRoster& roster, QObject* parent)
    : QObject(parent), m_game(game), m_window(window), m_roster(roster) {
    m_clock.start();
}

CGameClient::~CGameClient() {
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void CGameClient::Attach(QTcpSocket* socket) {
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_socket = socket;
    socket->setParent(this);
    socket->setReadBufferSize(64 * 1024);
    m_reassembler.Reset();
    m_state = State::Connecting;
    connect(socket, &QTcpSocket::readyRead, this, &CGameClient::Read);
    connect(socket, &QTcpSocket::disconnected, this, &CGameClient::ConnectionClosed);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
            ConnectionClosed();
    });
}

void CGameClient::ConnectTo(const QHostAddress& address, quint16 port) {
    auto* socket = new QTcpSocket(this);
    Attach(socket);
    socket->connectToHost(address, port);
}

void CGameClient::Disconnect() {
    if (m_socket)
        m_socket->disconnectFromHost();
}

void CGameClient::SendToServer(int value, char type, std::string_view text, int shout) {
    if (!m_socket)
        return;
    if (m_socket->bytesToWrite() > kMaxQueuedBytes) {
        // A server that reads nothing of what it is sent is left; after the send under way.
        QMetaObject::invokeMethod(
            this,
            [this, socket = QPointer<QTcpSocket>(m_socket)] {
                if (socket && socket == m_socket)
                    ConnectionClosed();
            },
            Qt::QueuedConnection);
        return;
    }
    const WirePacket packet =
        BuildClientPacket(m_game.Cells(), m_game.State(), value, type, text, m_authToken, shout);
    WritePacket(m_socket, packet);
}

void CGameClient::Read() {
    QTcpSocket* socket = m_socket;
    if (!socket)
        return;
    ReadBuffer buffer;
    const std::span<const std::uint8_t> got = ReadSlice(socket, buffer);
    if (got.empty())
        return;
    Feed(got);
    if (m_socket == socket && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &CGameClient::Read, Qt::QueuedConnection);
}

void CGameClient::Feed(std::span<const std::uint8_t> bytes) {
    m_reassembler.Feed(
        bytes, [this](const PacketHeader& header) { OnHeader(header); },
        [this](const TextBlock& block) { OnBlock(block); });
}

void CGameClient::RemoveRow(int colour) {
    m_roster.RemoveSeat(colour);
}

void CGameClient::ResetName(int colour) {
    m_game.ResetPlayerName(colour);
}

// One handler per packet; letters without one are ignored.
void CGameClient::OnHeader(const PacketHeader& h) {
    using Handler = void (CGameClient::*)(const PacketHeader&);
    static const std::map<char, Handler> kHandlers{
        {Letter(ServerPacket::AllowPlay), &CGameClient::OnAllowPlay},
        {Letter(ServerPacket::AnonymousLock), &CGameClient::OnAnonymousLock},
        {Letter(ServerPacket::Dice), &CGameClient::OnDice},
        {Letter(ServerPacket::GameOver), &CGameClient::OnGameOver},
        {Letter(ServerPacket::Finished), &CGameClient::OnFinished},
        {Letter(ServerPacket::Shout), &CGameClient::OnShout},
        {Letter(ServerPacket::HostBreak), &CGameClient::OnHostBreak},
        {Letter(ServerPacket::Join), &CGameClient::OnJoin},
        {Letter(ServerPacket::Kicked), &CGameClient::OnKicked},
        {Letter(ServerPacket::ServerLocked), &CGameClient::OnServerLocked},
        {Letter(ServerPacket::AnonymousRefused), &CGameClient::OnAnonymousRefused},
        {Letter(ServerPacket::Pieces), &CGameClient::OnPieces},
        {Letter(ServerPacket::ServerFull), &CGameClient::OnServerFull},
        {Letter(ServerPacket::TurnChange), &CGameClient::OnTurnChange},
        {Letter(ServerPacket::GameStart), &CGameClient::OnGameStart},
        {Letter(ServerPacket::Turn), &CGameClient::OnOwnTurn},
        {Letter(ServerPacket::GuestbookNotice), &CGameClient::OnGuestbookNotice},
        {Letter(ServerPacket::Welcome), &CGameClient::OnWelcome},
        {Letter(ServerPacket::ServerLock), &CGameClient::OnServerLock},
        {Letter(ServerPacket::PlayerLeft), &CGameClient::OnPlayerLeft},
        {Letter(ServerPacket::KickedBy), &CGameClient::OnKickedBy},
        {Letter(ServerPacket::VersionNotice), &CGameClient::OnVersionNotice},
    };
    if (const auto found = kHandlers.find(h.type); found != kHandlers.end())
        (this->*found->second)(h);
}

void CGameClient::SystemLine(std::string_view text) {
    m_window.AppendLine(text, m_game.State().g_systemColour, true);
}

void CGameClient::OnAllowPlay(const PacketHeader& h) {
    if (IsColour(h.word[0]))
        m_game.AnnounceAllowPlay(h.word[0], h.word[1] != 0);
}

void CGameClient::OnAnonymousLock(const PacketHeader& h) {
    SystemLine(h.word[0] != 0 ? "Der Server wurde für anonyme Spieler abgesperrt."
                              : "Der Server wurde für alle Spieler aufgesperrt.");
}

void CGameClient::OnServerLock(const PacketHeader& h) {
    SystemLine(h.word[0] != 0 ? "Der Server wurde für alle Spieler abgesperrt."
                              : "Der Server wurde für alle Spieler aufgesperrt.");
}

void CGameClient::OnDice(const PacketHeader& h) {
    const int c = h.word[0];
    const int d = h.word[1];
    if (IsColour(c) && d >= 1 && d <= 6) {
        m_game.ApplyRemoteThrow(c, d, h.word[2]);
        m_game.Effects().SetDieFace(c, ico::kComputerLastDie + d);
    }
}

void CGameClient::OnGameOver(const PacketHeader&) {
    m_game.RemoteGameOver();
}

void CGameClient::OnFinished(const PacketHeader& h) {
    if (IsColour(h.word[0]))
        m_game.RecordFinish(h.word[0]);
}

void CGameClient::OnShout(const PacketHeader& h) {
    if (h.word[0] >= 1 && h.word[0] <= 17 && IsColour(h.word[1]) && m_shouts.Take(m_clock.elapsed()))
        m_window.PlayShout(h.word[0], h.word[1]);
}

void CGameClient::OnHostBreak(const PacketHeader& h) {
    m_game.AnnounceHostBreak(h.word[0] != 0);
}

void CGameClient::OnJoin(const PacketHeader& h) {
    const int seat = h.word[0];
    if (IsSeat(seat) && m_state == State::Connecting) {
        m_state = State::Joining;
        SendToServer(seat, Letter(ClientPacket::JoinAnswer),
                     m_anonymous ? m_game.State().g_playerName[Index(seat)] : m_nickname);
    }
}

void CGameClient::OnKicked(const PacketHeader& h) {
    if (IsSeat(h.word[0])) {
        m_game.AnnounceKicked(h.word[0]);
        RemoveRow(h.word[0]);
        ResetName(h.word[0]);
    }
}

void CGameClient::OnKickedBy(const PacketHeader& h) {
    if (IsSeat(h.word[0]) && IsSeat(h.word[1])) {
        m_game.AnnounceKickedBy(h.word[0], h.word[1]);
        RemoveRow(h.word[0]);
        ResetName(h.word[0]);
    }
}

void CGameClient::OnPlayerLeft(const PacketHeader& h) {
    if (IsSeat(h.word[0])) {
        m_game.AnnounceLeft(h.word[0]);
        RemoveRow(h.word[0]);
        ResetName(h.word[0]);
    }
}

void CGameClient::OnServerLocked(const PacketHeader&) {
    SystemLine("Dieser Server wurde abgesperrt.\r\nVersuche es später nochmal.");
}

void CGameClient::OnAnonymousRefused(const PacketHeader&) {
    SystemLine("Dieser Server wurde für anonyme Spieler abgesperrt.");
}

void CGameClient::OnServerFull(const PacketHeader&) {
    SystemLine("Die max. Anzahl Spieler ist erreicht! Sorry.");
}

void CGameClient::OnGuestbookNotice(const PacketHeader&) {
    SystemLine("•Du hast eine neue Nachricht in deinem Gästebuch•");
}

void CGameClient::OnVersionNotice(const PacketHeader&) {
    SystemLine("Deine Version ist mit dem Server nicht kompatibel und veraltet!");
}

void CGameClient::OnTurnChange(const PacketHeader& h) {
    const int next = h.word[0];
    const int ended = h.word[1];
    if (next > kNobodyMoves || !IsColour(ended))
        return;
    m_game.RemoteTurnChange(ended, next);
}

void CGameClient::OnPieces(const PacketHeader& h) {
    const int c = h.word[0];
    if (!IsColour(c))
        return;
    for (int i = 0; i < 4; ++i)
        if (!IsPieceValue(c, h.word[Index(i + 1)]))
            return;
    m_game.ApplyRemotePieces(c, {h.word[1], h.word[2], h.word[3], h.word[4]}, true);
}

void CGameClient::OnGameStart(const PacketHeader& h) {
    const int starter = h.word[0];
    const bool announced = starter != kLatecomer && IsColour(starter);
    m_game.RemoteGameStart(announced ? starter : -1, h.word[1] != 0 && h.word[2] != 0);
    if (announced)
        m_window.SetConsoleLine(2, "Online-Spiel wurde vom Server gestartet.");
    m_window.OnClientGameStarted();
    m_game.Effects().RedrawBoard();
}

void CGameClient::OnOwnTurn(const PacketHeader& h) {
    const int my = h.word[0];
    const int previous = h.word[1];
    if (!IsSeat(my) || !IsColour(previous))
        return;
    m_game.TurnReceived(my, previous);
}

void CGameClient::OnWelcome(const PacketHeader& h) {
    const int seat = h.word[0];
    if (!IsSeat(seat) || m_state != State::Joining)
        return;
    const GameState& s = m_game.State();
    if (!m_anonymous && !m_roster.Holds(m_nickname))
        m_game.SetPlayerName(seat, m_nickname);
    const std::string& name = s.g_playerName[Index(seat)];
    const Rgb own = s.g_textColour[Index(seat)];
    m_roster.Add(seat);
    m_window.ClearChat();
    m_window.AppendLine("           Verbunden mit TAVO-Server 'UNKNOWN'", s.g_systemColour, true);
    m_window.AppendLine("", s.g_systemColour, true);
    const int pad = 33 - static_cast<int>(name.size());
    m_window.AppendLine(" " + std::string(pad > 0 ? static_cast<std::size_t>(pad) : 0, ' ') + "Willkommen " +
                            name + " !",
                        own, true);
    m_window.AppendLine("", s.g_systemColour, true);
    m_window.ClearConsole();
    m_window.SetConsoleLine(0, "STATUS: VERBUNDEN -> NAME: NONAME");
    m_window.SetConsoleLine(1, " ");
    m_window.SetConsoleLine(2, h.word[1] == 1 ? "Ein Online-Spiel wurde bereits gestartet."
                                              : "Es wurde noch kein Online-Spiel gestartet.");
    m_window.SetConsoleLine(3, "Du kannst jetzt mit allen Spielern chatten.");
    m_game.Welcomed(h.word[2] != 0 && h.word[3] != 0, h.word[4] != 0);
    m_state = State::Connected;
    m_window.OnClientConnected();
}

void CGameClient::OnBlock(const TextBlock& block) {
    const GameState& s = m_game.State();
    // Nothing a server sends may start a line of its own in the chat or the player list.
    const std::string text = WithoutControls(Cp1252ToUtf8(block.text));
    const std::string name = WithoutControls(Cp1252ToUtf8(block.Name()));
    const int kind = block.kind;
    if (kind <= 4) {
        const Rgb colour = kind < 4 ? s.g_textColour[Index(kind)] : s.g_systemColour;
        m_window.AppendLine("(" + name + ") " + text, colour, true);
    } else if (kind <= 8) {
        const int c = kind - 5;
        m_game.AnnounceRename(c, name, text, s.g_publicGame);
        m_game.SetPlayerName(c, text);
        m_roster.Changed(c);
    } else if (kind == 10) {
        m_roster.Clear();
        std::size_t piece = 0;
        std::size_t start = 0;
        for (std::size_t end = text.find(';'); end != std::string::npos && piece < kNameField;
             start = end + 1, end = text.find(';', start), ++piece) {
            const int seat = block.name[piece];
            if (!IsColour(seat))
                continue;
            m_game.SetPlayerName(seat, text.substr(start, end - start));
            m_roster.Add(seat);
        }
    } else if (kind >= 20 && kind <= 23) {
        const int c = kind - 20;
        m_game.AnnounceEntered(c, text);
        // A colour holds one row: a second entry without a leave replaces the first.
        RemoveRow(c);
        m_game.SetPlayerName(c, text);
        m_roster.Add(c);
    } else if (kind == 30) {
        m_window.AppendLine("Angemeldete Clients:", s.g_systemColour, true);
        std::size_t piece = 0;
        std::size_t start = 0;
        for (std::size_t end = text.find(';'); end != std::string::npos && piece < kNameField;
             start = end + 1, end = text.find(';', start), ++piece) {
            const int seat = block.name[piece];
            m_window.AppendLine(text.substr(start, end - start),
                                IsColour(seat) ? s.g_textColour[Index(seat)] : s.g_systemColour, true);
        }
        if (piece == 0)
            m_window.AppendLine("Im Moment sind keine weiteren Clients angemeldet.", s.g_systemColour, true);
    }
}

void CGameClient::ConnectionClosed() {
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_reassembler.Reset();
    m_window.ClearConsole();
    m_roster.Clear();
    m_window.AppendLine("Der Server hat das Spiel beendet.", m_game.State().g_systemColour, true);
    m_game.LeaveNetwork();
    m_window.OnClientDisconnected();
    emit Closed();
}

} // namespace tavo::net
