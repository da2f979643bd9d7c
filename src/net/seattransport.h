// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game server's connections: the two listening ports, one connection per seat, the connections
// held back while their address has an offer unanswered, refusals, and peers that stop reading.
// It knows bytes and messages, not the game.
#pragma once

#include "net/messages.h"
#include "net/server.h"
#include "net/socketio.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <array>
#include <span>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace tavo::net {

// What the transport reports to the server.
class ISeatTraffic {
public:
    virtual ~ISeatTraffic() = default;
    // A new connection on the game port, from `peer` (dotted): refuse, hold or seat it.
    virtual void OnConnection(QTcpSocket* socket, const std::string& peer) = 0;
    virtual void OnAcceptFailed() = 0;
    // Whether a connection of `peer` must wait: one of its connections has an offer unanswered.
    virtual bool OfferPendingFor(const std::string& peer) const = 0;
    virtual void OnMessage(int seat, const ClientMessage& message) = 0;
    // The seat's client closed its connection (`lost` false), or the connection was lost: reset,
    // timed out, or dropped for reading nothing of its output.
    virtual void OnSeatGone(int seat, bool lost) = 0;
    virtual std::array<std::uint8_t, kInfoAnswerSize> InfoAnswer() const = 0;
};

class CSeatTransport : public QObject {
public:
    CSeatTransport(ISeatTraffic& traffic, const ServerOptions& options, QObject* parent = nullptr);
    ~CSeatTransport() override;

    OpenResult Listen();
    // Every connection goes, held ones too.
    void Close();
    bool IsOpen() const { return m_listen != nullptr; }
    quint16 GamePort() const;
    quint16 InfoPort() const;
    // A public server whose listing failed answers no more info requests.
    void CloseInfoPort();

    // The seat's connection from now on; its bytes are read and handed on as messages.
    void Attach(int seat, QTcpSocket* socket);
    // The seat's connection closes once what was written to it has gone out.
    void Release(int seat);
    // The offered connection of seat `from` goes on as seat `to`'s, which must be free.
    void Move(int from, int to);
    bool Connected(int seat) const { return m_seats[Index(seat)].socket != nullptr; }

    // Writes the refusal and closes the connection.
    void Refuse(QTcpSocket* socket, const ServerMessage& refusal);
    // Holds a connection until its address's offer is answered, at most for `holdMs`; false when
    // too many wait already (the caller refuses it then).
    bool Hold(QTcpSocket* socket, const std::string& peer, int holdMs);
    // The held connections are looked at again, once the caller's handler is done.
    void ServeWaitingSoon();

    // A seat's bytes; a seat that reads nothing of its queued output is dropped instead.
    void Write(int seat, const WirePacket& packet);
    // Bytes from a seat's connection, however they arrive; the socket's reads come here.
    void Feed(int seat, std::span<const std::uint8_t> bytes);

private:
    struct Seat {
        QPointer<QTcpSocket> socket;
        CReassembler reassembler;
        CPeerEnd peerEnd;
        bool dropping = false; // a slow reader about to be dropped
    };
    struct Waiting {
        QPointer<QTcpSocket> socket;
        std::string peer;
    };
    static std::size_t Index(int seat) { return static_cast<std::size_t>(seat); }
    void Accept();
    void AnswerInfoRequest();
    void Read(int seat);
    void Bind(int seat, QTcpSocket* socket);
    void Gone(int seat, QTcpSocket* socket);
    void DropSlowReader(int seat);
    void CloseWhenSent(QTcpSocket* socket);
    void ServeWaiting();
    void Forget(Seat& seat);

    ISeatTraffic& m_traffic;
    const ServerOptions& m_options;
    QTcpServer* m_listen = nullptr;
    QTcpServer* m_info = nullptr;
    std::array<Seat, kSeats> m_seats;
    std::vector<Waiting> m_waiting;
};

} // namespace tavo::net
