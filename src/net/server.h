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

#include <QHostAddress>
#include <QObject>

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
    // A player whose connection ended is offered its colour again when it comes back from the same
    // address under the same name within this time, and plays on in the game it left.
    int keepSeatMs = 5 * 60 * 1000;
};

class CAdmission;
class CListingAnnouncer;
class CRelay;
class CSeatTransport;

// The host's side of network play in four parts with one job each: the seat transport (sockets),
// admission (the seat table), the relay (the game's messages) and the listing announcer.
class CGameServer : public QObject {
    Q_OBJECT
public:
    enum class SeatState { Free, Offered, Authenticating, Admitted };

    CGameServer(CGame& game, INetWindow& window, CRoster& roster, IHostLookup& lookup,
                ServerOptions options = {}, QObject* parent = nullptr);
    ~CGameServer() override;

    // Without a listing a public server goes on as a private one; without nickname checks a
    // named client of a public server is not let in.
    void SetListing(IListing* listing);
    void SetNickChecks(INickChecks* checks);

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
    SeatState State(int seat) const;
    bool SeatUsed(int seat) const;
    bool Moderator(int seat) const;
    // Also marks the seat's row of the player list.
    void SetModerator(int seat, bool moderator);
    const std::string& PendingName(int seat) const;
    const std::string& PendingToken(int seat) const;
    const std::string& SeatAddress(int seat) const;
    // Changes with every connection a seat takes, so that a late answer can tell it is stale.
    int SeatSerial(int seat) const;
    int ClientCount() const;
    int NextSeat() const;
    bool LockedForAll() const;
    bool LockedForAnonymous() const;
    void SetLockedForAll(bool locked);
    void SetLockedForAnonymous(bool locked);
    const QString& PublicAddress() const;
    const ServerOptions& Options() const { return m_options; }
    quint16 GamePort() const;
    quint16 InfoPort() const;

signals:
    // Timer 1000 (the guestbook check) is due to start: a public server is listed.
    void Listed();

private:
    class CTraffic;
    CGame& m_game;
    INetWindow& m_window;
    CRoster& m_roster;
    ServerOptions m_options;
    std::unique_ptr<CTraffic> m_traffic;
    std::unique_ptr<CSeatTransport> m_transport;
    std::unique_ptr<CAdmission> m_admission;
    std::unique_ptr<CRelay> m_relay;
    std::unique_ptr<CListingAnnouncer> m_announcer;
};

} // namespace tavo::net
