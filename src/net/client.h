// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game client: joins a server, answers its seat offer and mirrors its game.
#pragma once

#include "game/game.h"
#include "net/floodguard.h"
#include "net/messages.h"
#include "net/packets.h"
#include "net/socketio.h"
#include "net/wire.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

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
    // The last connection ended without the server closing it: reset, timed out, or silent where
    // the server must have answered.
    bool Lost() const { return m_lost; }
    // The seat and name this client had when its connection ended, for joining again as itself.
    int LastSeat() const { return m_lastSeat; }
    const std::string& LastName() const { return m_lastName; }

    // How long the server may stay silent after the client said something it answers (a chat line,
    // which comes back, and the end of a turn, which is passed on), and after the connection opened
    // (the seat offer, which may wait while another offer to the same address is open).
    static constexpr int kAnswerDeadlineMs = 10000;
    static constexpr int kOfferDeadlineMs = 20000;
    void SetDeadlines(int answerMs, int offerMs) {
        m_answerDeadlineMs = answerMs;
        m_offerDeadlineMs = offerMs;
    }

    void Send(const ClientMessage& message);
    // What the rules caused on this copy, as the server must learn it.
    void OnGameEvent(const GameEvent& event);
    // A new nickname for this client, with its token.
    void RequestRename(const std::string& name);
    // Bytes from the server's connection, however they arrive; the socket's reads come here.
    void Feed(std::span<const std::uint8_t> bytes);

signals:
    // The connection ended; `lost` as Lost() says.
    void Closed(bool lost);

private:
    void Read();
    void Receive(const ServerMessage& message);
    // One handler per message of the server.
    void On(const msg::AllowPlay& message);
    void On(const msg::PlayerList& message);
    void On(const msg::AnonymousLock& message);
    void On(const msg::Dice& message);
    void On(const msg::GameOver& message);
    void On(const msg::Finished& message);
    void On(const msg::Shout& message);
    void On(const msg::HostBreak& message);
    void On(const msg::Join& message);
    void On(const msg::Kicked& message);
    void On(const msg::ServerLocked& message);
    void On(const msg::ChatLine& message);
    void On(const msg::Rename& message);
    void On(const msg::AnonymousRefused& message);
    void On(const msg::Pieces& message);
    void On(const msg::ServerFull& message);
    void On(const msg::TurnChange& message);
    void On(const msg::GameStart& message);
    void On(const msg::Turn& message);
    void On(const msg::GuestbookNotice& message);
    void On(const msg::Welcome& message);
    void On(const msg::ServerLock& message);
    void On(const msg::PlayerEntered& message);
    void On(const msg::PlayerLeft& message);
    void On(const msg::KickedBy& message);
    void On(const msg::Outdated& message);
    void On(const msg::ClientAddresses& message);
    void SystemLine(const QString& text);
    void Opened();
    // The server must speak within `ms`, unless a deadline runs already.
    void ExpectAnswer(int ms);
    // The peer's close: in order, or the connection was lost.
    void PeerClosed();
    void ConnectionClosed(bool lost);
    void RemoveRow(int colour);
    void ResetName(int colour);

    CGame& m_game;
    INetWindow& m_window;
    CRoster& m_roster;
    QPointer<QTcpSocket> m_socket;
    CReassembler m_reassembler;
    State m_state = State::Closed;
    CPeerEnd m_peerEnd;
    QTimer m_deadline;
    int m_answerDeadlineMs = kAnswerDeadlineMs;
    int m_offerDeadlineMs = kOfferDeadlineMs;
    bool m_lost = false;
    bool m_leaving = false;
    int m_seat = -1;
    int m_lastSeat = -1;
    std::string m_lastName;
    // Four seats shouting at their limit; a server that sends more is not played.
    CRateLimit m_shouts{4, 500};
    QElapsedTimer m_clock;
};

} // namespace tavo::net
