// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game server: the host's side of network play, with its seat table, admission and relays.
#pragma once

#include "game/game.h"
#include "net/floodguard.h"
#include "net/messages.h"
#include "net/packets.h"
#include "net/socketio.h"
#include "net/squatguard.h"
#include "net/statemessages.h"
#include "net/wire.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace tavo::net {

class CRoster;
class IHostLookup;
class INetWindow;

// The public server list, as the online services keep it.
class IListing {
public:
    virtual ~IListing() = default;
    // Enters the address in the public list: 1 listed, 2 not reachable from the internet, 0 failed.
    virtual void InsertListing(const QString& address, std::function<void(int answer)> done) = 0;
};

// The nickname checks of a public server, as the online services make them.
class INickChecks {
public:
    virtual ~INickChecks() = default;
    // Checks the seat's pending name and token; ends in CompleteAdmission or RemoveClient.
    virtual void StartJoinCheck(int seat) = 0;
    // Checks a rename request; ends in AcceptRename or RemoveClient.
    virtual void StartRenameCheck(int seat) = 0;
};

// Why opening failed; converts to true when it did not.
enum class OpenFailure { None, PortInUse, GamePort, InfoPort };
struct OpenResult {
    OpenFailure failure = OpenFailure::None;
    explicit operator bool() const { return failure == OpenFailure::None; }
};

struct ServerOptions {
    QHostAddress bind = QHostAddress::AnyIPv4;
    quint16 gamePort = kGamePort;
    quint16 infoPort = kInfoPort;
    QString homePage; // named in the version notice
    // Nobody sits at the host: the computer plays green in every game and keeps it.
    bool computerHost = false;
    int joinTimeoutMs = 6000;
    // Chat lines, shouts and renames one seat may send; past them it is kicked.
    FloodLimits flood;
    // Output queued for a seat that does not read; past it the seat is dropped.
    qint64 maxQueuedBytes = kMaxQueuedBytes;
    // Addresses whose offers keep running out unanswered, or that flooded, are refused for a while.
    SquatLimits squat;
};

class CGameServer : public QObject {
    Q_OBJECT
public:
    enum class SeatState { Free, Offered, Authenticating, Admitted };

    CGameServer(CGame& game, INetWindow& window, CRoster& roster, IHostLookup& lookup,
                ServerOptions options = {}, QObject* parent = nullptr);
    ~CGameServer() override;

    // Without a listing a public server goes on as a private one; without nickname checks a
    // named client of a public server is not let in.
    void SetListing(IListing* listing) { m_listing = listing; }
    void SetNickChecks(INickChecks* checks) { m_checks = checks; }

    // Opens the game and info ports and enters the server role; on failure says why.
    OpenResult OpenServer();
    // Closes every socket and resets the seat table and the role.
    void Close();
    bool IsOpen() const;

    // A message to one seat in use, or to every seat in use but `leaveOut`.
    void SendTo(int seat, const ServerMessage& message);
    void Broadcast(const ServerMessage& message, int leaveOut = kNoSeat);
    // What the rules caused, turned into the packets the clients must see.
    void OnGameEvent(const GameEvent& event);
    // A chat line of a colour (the host's is kHostColour) to every seat but `leaveOut`.
    void SendChat(int colour, std::string_view text, int leaveOut = kNoSeat);
    void SendShout(int colour, int number);
    void SendHostRename(const std::string& oldName, const std::string& newName);
    void SendGuestbookNotice(int seat);
    // Bytes from a seat's connection, however they arrive; the socket's reads come here.
    void FeedSeat(int seat, std::span<const std::uint8_t> bytes);
    // Starts the online game with colour c beginning; a running game starts over.
    void StartGameWith(int colour);
    // The host's commands on an open server.
    void ToggleAllowPlay(int seat);
    void ToggleLockAll();
    void ToggleLockAnonymous();
    void ShowClientAddresses();
    // The host lets the computer play green in the running game, as the statistics dialog does.
    void LetComputerPlayGreen();
    // Closes the server as the host does: every connection, the names, the menu.
    void CloseServer();
    void RemoveClient(int seat, bool announce, int kicker);
    void CompleteAdmission(int seat, const std::string& name);
    void AcceptRename(int seat, const std::string& name);

    // The seat table.
    SeatState State(int seat) const { return m_seats[Index(seat)].state; }
    bool SeatUsed(int seat) const { return m_seats[Index(seat)].state != SeatState::Free; }
    bool Moderator(int seat) const { return m_seats[Index(seat)].moderator; }
    // Also marks the seat's row of the player list.
    void SetModerator(int seat, bool moderator);
    const std::string& PendingName(int seat) const { return m_seats[Index(seat)].pendingName; }
    const std::string& PendingToken(int seat) const { return m_seats[Index(seat)].pendingToken; }
    const std::string& SeatAddress(int seat) const { return m_seats[Index(seat)].address; }
    // Changes with every connection a seat takes, so that a late answer can tell it is stale.
    int SeatSerial(int seat) const { return m_seats[Index(seat)].serial; }
    int ClientCount() const;
    int NextSeat() const { return m_nextSeat; }
    bool LockedForAll() const { return m_lockedForAll; }
    bool LockedForAnonymous() const { return m_lockedForAnonymous; }
    void SetLockedForAll(bool locked) { m_lockedForAll = locked; }
    void SetLockedForAnonymous(bool locked) { m_lockedForAnonymous = locked; }
    const QString& PublicAddress() const { return m_publicAddress; }
    const ServerOptions& Options() const { return m_options; }
    quint16 GamePort() const;
    quint16 InfoPort() const;

signals:
    // Timer 1000 (the guestbook check) is due to start: a public server is listed.
    void Listed();

private:
    struct Seat {
        SeatState state = SeatState::Free;
        QPointer<QTcpSocket> socket;
        CReassembler reassembler;
        std::string address;
        std::string peer; // the dotted address alone
        int lookupId = -1;
        int serial = 0;
        bool moderator = false;
        std::string pendingName;
        std::string pendingToken;
        QTimer* joinTimer = nullptr;
        CFloodGuard flood;
        bool dropping = false; // a slow reader about to be dropped
    };
    static std::size_t Index(int seat) { return static_cast<std::size_t>(seat); }
    SeatTable Seats() const;
    void Write(int seat, const WirePacket& packet);
    void RefuseWith(QTcpSocket* socket, const ServerMessage& refusal);
    // Whether the seat may send one more of its kind now; kicks a seat that keeps flooding.
    bool Admit(int seat, CFloodGuard::Kind kind);
    void DropSlowReader(int seat);
    bool NameTaken(const std::string& name) const;
    void CloseWhenSent(QTcpSocket* socket);

    // The state's packets, to one seat or to all seats but `leaveOut`.
    void SendTurnChange(int dest, int ended, int next);
    void SendDice(int dest, int colour, int leaveOut);
    void SendPieces(int dest, int colour, int leaveOut);

    void AcceptClient();
    // A new connection: refused, held while its address has an offer unanswered, or offered a seat.
    void TakeConnection(QTcpSocket* socket);
    void Offer(QTcpSocket* socket, const std::string& peer);
    void Hold(QTcpSocket* socket, const std::string& peer);
    bool OfferPendingFor(const std::string& peer) const;
    void ScheduleWaiting();
    void ServeWaiting();
    void AnswerInfoRequest();
    void ReadSeat(int seat);
    void Receive(int seat, const ClientMessage& message);
    bool Admitted(int seat) const;
    // One handler per message a client sends.
    void On(int seat, const msg::Dice& message);
    void On(int seat, const msg::ShoutRequest& message);
    void On(int seat, const msg::JoinAnswer& message);
    void On(int seat, const msg::Say& message);
    void On(int seat, const msg::RenameRequest& message);
    void On(int seat, const msg::Pieces& message);
    void On(int seat, const msg::TurnOver& message);
    void On(int seat, const msg::KickRequest& message);
    void On(int seat, const msg::AddressesRequest& message);
    void OnJoinAnswer(int seat, const std::string& name, const std::string& token);
    void OnRenameRequest(int seat, const std::string& name, const std::string& token);
    bool HoldsTurn(int seat, int colour) const;
    void Refuse(int seat, const ClientMessage& message, std::string_view reason);
    void SeatClosed(int seat);
    void FreeSeat(int seat);
    void HandBackGreen();
    void JoinTimeout(int seat);
    void RecountSeats();
    void OnOwnAddresses(bool ok, const QStringList& addresses);
    void TryListing(const QStringList& addresses, int k, int lastAnswer);

    CGame& m_game;
    INetWindow& m_window;
    CRoster& m_roster;
    IHostLookup& m_lookup;
    ServerOptions m_options;
    IListing* m_listing = nullptr;
    INickChecks* m_checks = nullptr;
    QTcpServer* m_listen = nullptr;
    QTcpServer* m_info = nullptr;
    std::array<Seat, 3> m_seats;
    int m_nextSeat = 1;
    bool m_lockedForAll = false;
    bool m_lockedForAnonymous = false;
    QString m_publicAddress;
    QElapsedTimer m_clock;
    CSquatGuard m_squat;
    struct Waiting {
        QPointer<QTcpSocket> socket;
        std::string peer;
    };
    std::vector<Waiting> m_waiting;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // guards late answers
};

} // namespace tavo::net
