// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game client: joins a server, answers its seat offer and mirrors its game.
#pragma once

#include "game/game.h"
#include "net/floodguard.h"
#include "net/packets.h"
#include "net/wire.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

class QTcpSocket;

namespace tavo::net {

class CRoster;
class INetWindow;

class CGameClient : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Connecting, Joining, Connected };

    CGameClient(CGame& game, INetWindow& window, CRoster& roster, QObject* parent = nullptr);
    ~CGameClient() override;

    // The own nickname and token, and whether to play without them; set before connecting.
    bool m_anonymous = true;
    std::string m_nickname;
    std::string m_authToken;

    // Takes over a connection to a server's game port (connected or still connecting).
    void Attach(QTcpSocket* socket);
    // Connects straight to a game port.
    void ConnectTo(const QHostAddress& address, quint16 port);
    // Leaves the server as the user does: the connection is closed and the closed steps follow.
    void Disconnect();
    State GetState() const { return m_state; }

    void SendToServer(int value, char type, std::string_view text, int shout = 0);
    // Bytes from the server's connection, however they arrive; the socket's reads come here.
    void Feed(std::span<const std::uint8_t> bytes);

signals:
    void Closed();

private:
    void Read();
    void OnHeader(const PacketHeader& header);
    void OnBlock(const TextBlock& block);
    // One handler per packet of the server.
    void OnAllowPlay(const PacketHeader& header);
    void OnAnonymousLock(const PacketHeader& header);
    void OnDice(const PacketHeader& header);
    void OnGameOver(const PacketHeader& header);
    void OnFinished(const PacketHeader& header);
    void OnShout(const PacketHeader& header);
    void OnHostBreak(const PacketHeader& header);
    void OnJoin(const PacketHeader& header);
    void OnKicked(const PacketHeader& header);
    void OnServerLocked(const PacketHeader& header);
    void OnAnonymousRefused(const PacketHeader& header);
    void OnPieces(const PacketHeader& header);
    void OnServerFull(const PacketHeader& header);
    void OnTurnChange(const PacketHeader& header);
    void OnGameStart(const PacketHeader& header);
    void OnOwnTurn(const PacketHeader& header);
    void OnGuestbookNotice(const PacketHeader& header);
    void OnWelcome(const PacketHeader& header);
    void OnServerLock(const PacketHeader& header);
    void OnPlayerLeft(const PacketHeader& header);
    void OnKickedBy(const PacketHeader& header);
    void OnVersionNotice(const PacketHeader& header);
    void SystemLine(std::string_view text);
    void ConnectionClosed();
    void RemoveRow(int colour);
    void ResetName(int colour);

    CGame& m_game;
    INetWindow& m_window;
    CRoster& m_roster;
    QPointer<QTcpSocket> m_socket;
    CReassembler m_reassembler;
    State m_state = State::Closed;
    // Four seats shouting at their limit; a server that sends more is not played.
    CRateLimit m_shouts{4, 500};
    QElapsedTimer m_clock;
};

} // namespace tavo::net
