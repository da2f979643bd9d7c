// The game client: the server's packets applied to the local game, the chat and the lists.
#include "net/client.h"

#include "game/imageids.h"
#include "net/netwindow.h"
#include "net/socketio.h"

#include <QTcpSocket>

namespace tavo::net {

namespace {

std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

CGameClient::CGameClient(CGame& game, INetWindow& window, QObject* parent)
    : QObject(parent), m_game(game), m_window(window) {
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

void CGameClient::Line(int colour, std::string_view rest) {
    const GameState& s = m_game.State();
    m_window.AppendLine(s.g_playerName[Index(colour)], s.g_textColour[Index(colour)], true);
    m_window.AppendLine(rest, s.g_systemColour, false);
}

void CGameClient::RemoveRow(int colour) {
    const int row = m_window.FindPlayer(m_game.State().g_playerName[Index(colour)]);
    if (row >= 0)
        m_window.RemovePlayer(row);
}

void CGameClient::ResetName(int colour) {
    m_game.State().g_playerName[Index(colour)] = kDefaultPlayerName[Index(colour)];
}

void CGameClient::OnHeader(const PacketHeader& h) {
    GameState& s = m_game.State();
    IGameEffects& effects = m_game.Effects();
    const Rgb system = s.g_systemColour;
    const int w1 = h.word[0];
    const int w2 = h.word[1];
    switch (h.type) {
    case 'A':
        if (IsColour(w1))
            Line(w1, w2 != 0 ? " spielt jetzt auch mit." : " kann jetzt nur noch chatten.");
        break;
    case 'C':
        m_window.AppendLine(w1 != 0 ? "Der Server wurde für anonyme Spieler abgesperrt."
                                    : "Der Server wurde für alle Spieler aufgesperrt.",
                            system, true);
        break;
    case 'D':
        if (IsColour(w1) && w2 >= 1 && w2 <= 6) {
            m_game.Cells().SetDie(w1, w2);
            s.g_lastDie[Index(w1)] = static_cast<std::uint16_t>(w2);
            s.g_tries = h.word[2];
            effects.SetDieFace(w1, ico::kComputerLastDie + w2);
        }
        break;
    case 'E':
        m_window.AppendLine("Alle Figuren wurden sicher ins Ziel gezogen!", system, true);
        s.g_turn.fill(false);
        s.g_finished.fill(true);
        break;
    case 'F':
        if (!IsColour(w1))
            break;
        s.g_finished[Index(w1)] = true;
        if (s.g_noWinnerYet) {
            s.g_noWinnerYet = false;
            Line(w1, " hat das Spiel gewonnen! Herzlichen Glückwunsch!");
        } else {
            Line(w1, " hat alle Figuren nach Hause gebracht!");
        }
        break;
    case 'G':
        if (w1 >= 1 && w1 <= 17 && IsColour(w2) && m_shouts.Take(m_clock.elapsed()))
            m_window.PlayShout(w1, w2);
        break;
    case 'I':
        Line(kGreen, w1 != 0 ? " spielt jetzt wieder mit." : " macht eine kurze Pause.");
        break;
    case 'J':
        if (IsSeat(w1) && m_state == State::Connecting) {
            m_state = State::Joining;
            SendToServer(w1, 'J', m_anonymous ? s.g_playerName[Index(w1)] : m_nickname);
        }
        break;
    case 'K':
        if (IsSeat(w1)) {
            Line(w1, " wurde vom Server gekickt.");
            RemoveRow(w1);
            ResetName(w1);
        }
        break;
    case 'L':
        m_window.AppendLine("Dieser Server wurde abgesperrt.\r\nVersuche es später nochmal.", system, true);
        break;
    case 'O':
        m_window.AppendLine("Dieser Server wurde für anonyme Spieler abgesperrt.", system, true);
        break;
    case 'P':
        OnPieces(h);
        break;
    case 'Q':
        m_window.AppendLine("Die max. Anzahl Spieler ist erreicht! Sorry.", system, true);
        break;
    case 'R':
        if (w1 > 5 || !IsColour(w2))
            break;
        s.g_turn.fill(false);
        s.g_firstThrowPending = false;
        effects.SetDieFace(w2, s.g_lastDie[Index(w2)] != 0 ? ico::kPersonLastDie + s.g_lastDie[Index(w2)]
                                                           : ico::kPersonIdle);
        if (w1 < 4)
            effects.SetDieFace(w1, ico::kComputerIdle);
        break;
    case 'S':
        OnGameStart(h);
        break;
    case 'T':
        OnOwnTurn(h);
        break;
    case 'V':
        m_window.AppendLine("•Du hast eine neue Nachricht in deinem Gästebuch•", system, true);
        break;
    case 'W':
        OnWelcome(h);
        break;
    case 'X':
        m_window.AppendLine(w1 != 0 ? "Der Server wurde für alle Spieler abgesperrt."
                                    : "Der Server wurde für alle Spieler aufgesperrt.",
                            system, true);
        break;
    case 'Z':
        if (IsSeat(w1)) {
            Line(w1, " hat das Spiel verlassen.");
            RemoveRow(w1);
            ResetName(w1);
        }
        break;
    case 'k':
        if (IsSeat(w1) && IsSeat(w2)) {
            m_window.AppendLine(s.g_playerName[Index(w1)], s.g_textColour[Index(w1)], true);
            m_window.AppendLine(" wurde von ", system, false);
            m_window.AppendLine(s.g_playerName[Index(w2)], s.g_textColour[Index(w2)], false);
            m_window.AppendLine(" gekickt.", system, false);
            RemoveRow(w1);
            ResetName(w1);
        }
        break;
    case 'o':
        m_window.AppendLine("Deine Version ist mit dem Server nicht kompatibel und veraltet!", system, true);
        break;
    default:
        break;
    }
}

void CGameClient::OnPieces(const PacketHeader& h) {
    const int c = h.word[0];
    if (!IsColour(c))
        return;
    for (int i = 0; i < 4; ++i)
        if (!IsPieceValue(c, h.word[Index(i + 1)]))
            return;
    for (int i = 0; i < 4; ++i) {
        const int p = h.word[Index(i + 1)];
        const int o = m_game.Cells().Piece(c, i);
        if (o == p)
            continue;
        m_game.Cells().SetPiece(c, i, p);
        if (p < 1000) {
            m_game.ExecuteMove(o == 0 ? HouseSlot(c, i) : o, p, c, false);
        } else {
            m_game.Effects().DrawField(GoalField(c, i + 1), bmp::kHousePiece + c, bmp::kSmallMask);
            m_game.Effects().DrawField(HouseSlot(c, i), bmp::kEmptyHouse + c, bmp::kSmallMask);
            m_game.State().g_finished[Index(c)] = true;
        }
    }
}

void CGameClient::OnGameStart(const PacketHeader& h) {
    GameState& s = m_game.State();
    const int starter = h.word[0];
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 4; ++i)
            m_game.Cells().SetPiece(c, i, 0);
        m_game.Cells().SetDie(c, 0);
        s.g_finished[Index(c)] = false;
        s.g_computer[Index(c)] = false;
        s.g_lastDie[Index(c)] = 0;
        m_game.Effects().SetDieFace(c, ico::kPersonIdle);
    }
    s.g_tries = 0;
    s.g_noWinnerYet = true;
    if (h.word[1] != 0 && h.word[2] != 0)
        s.g_publicGame = true;
    s.g_onlineGame = true;
    if (starter != 4 && IsColour(starter)) {
        m_window.AppendLine("Spiel wurde gestartet. ", s.g_systemColour, true);
        m_window.AppendLine(s.g_playerName[Index(starter)], s.g_textColour[Index(starter)], false);
        m_window.AppendLine(" beginnt.", s.g_systemColour, false);
        m_window.SetConsoleLine(2, "Online-Spiel wurde vom Server gestartet.");
    }
    m_window.OnClientGameStarted();
    m_game.Effects().RedrawBoard();
}

void CGameClient::OnOwnTurn(const PacketHeader& h) {
    const int my = h.word[0];
    const int previous = h.word[1];
    if (!IsSeat(my) || !IsColour(previous))
        return;
    GameState& s = m_game.State();
    IGameEffects& effects = m_game.Effects();
    s.g_turn.fill(false);
    s.g_firstThrowPending = false;
    effects.SetDieFace(previous, s.g_lastDie[Index(previous)] != 0
                                     ? ico::kPersonLastDie + s.g_lastDie[Index(previous)]
                                     : ico::kPersonIdle);
    if (s.g_computer[Index(my)]) {
        effects.SetDieFace(my, ico::kComputerActive);
        effects.RestartComputerTimer(s.g_computerSpeedMs);
    } else {
        effects.SetDieFace(my, ico::kPersonActive);
    }
    m_game.Cells().SetDie(my, 0);
    s.g_tries = 0;
    s.g_turn[Index(my)] = true;
}

void CGameClient::OnWelcome(const PacketHeader& h) {
    const int seat = h.word[0];
    if (!IsSeat(seat) || m_state != State::Joining)
        return;
    GameState& s = m_game.State();
    if (h.word[2] != 0 && h.word[3] != 0)
        s.g_publicGame = true;
    if (!m_anonymous) {
        bool taken = false;
        for (int row = 0; row < m_window.PlayerRows(); ++row)
            taken = taken || SameIgnoringCase(m_window.PlayerRow(row), m_nickname);
        if (!taken)
            s.g_playerName[Index(seat)] = m_nickname;
    }
    const std::string& name = s.g_playerName[Index(seat)];
    const Rgb own = s.g_textColour[Index(seat)];
    m_window.AppendPlayer(name, own);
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
    s.g_netRole = kClient;
    s.g_noWinnerYet = h.word[4] != 0;
    m_state = State::Connected;
    m_window.OnClientConnected();
}

void CGameClient::OnBlock(const TextBlock& block) {
    GameState& s = m_game.State();
    // Nothing a server sends may start a line of its own in the chat or the player list.
    const std::string text = WithoutControls(Cp1252ToUtf8(block.text));
    const std::string name = WithoutControls(Cp1252ToUtf8(block.Name()));
    const int kind = block.kind;
    if (kind <= 4) {
        const Rgb colour = kind < 4 ? s.g_textColour[Index(kind)] : s.g_systemColour;
        m_window.AppendLine("(" + name + ") " + text, colour, true);
    } else if (kind <= 8) {
        const int c = kind - 5;
        const Rgb colour = s.g_textColour[Index(c)];
        const std::string& old = name;
        m_window.AppendLine(old, colour, true);
        m_window.AppendLine(" heißt jetzt ", s.g_systemColour, false);
        m_window.AppendLine(text, colour, false);
        if (s.g_publicGame)
            m_window.AppendLine(" [Member]", s.g_systemColour, false);
        s.g_playerName[Index(c)] = text;
        const int row = m_window.FindPlayer(old);
        if (row >= 0)
            m_window.ReplacePlayer(row, text, colour);
    } else if (kind == 10) {
        m_window.ClearPlayerList();
        std::size_t piece = 0;
        std::size_t start = 0;
        for (std::size_t end = text.find(';'); end != std::string::npos && piece < kNameField;
             start = end + 1, end = text.find(';', start), ++piece) {
            const int seat = block.name[piece];
            if (!IsColour(seat))
                continue;
            const std::string name = text.substr(start, end - start);
            s.g_playerName[Index(seat)] = name;
            m_window.AppendPlayer(name, s.g_textColour[Index(seat)]);
        }
    } else if (kind >= 20 && kind <= 23) {
        const int c = kind - 20;
        m_window.AppendLine(text, s.g_textColour[Index(c)], true);
        m_window.AppendLine(" hat das Spiel betreten.", s.g_systemColour, false);
        // A colour holds one row: a second entry without a leave replaces the first.
        if (s.g_playerName[Index(c)] != kDefaultPlayerName[Index(c)])
            RemoveRow(c);
        m_window.AppendPlayer(text, s.g_textColour[Index(c)]);
        s.g_playerName[Index(c)] = text;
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
    GameState& s = m_game.State();
    m_window.ClearConsole();
    m_window.ClearPlayerList();
    m_window.AppendLine("Der Server hat das Spiel beendet.", s.g_systemColour, true);
    s.g_onlineGame = false;
    s.g_netRole = kNotNetworked;
    s.g_publicGame = false;
    for (int c = 0; c < 4; ++c)
        ResetName(c);
    s.g_turn.fill(true);
    s.g_firstThrowPending = true;
    m_window.OnClientDisconnected();
    emit Closed();
}

} // namespace tavo::net
