// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Who sits where on the game server: the seat table with its states, offers and their time-outs,
// the locks, names and tokens, the guards against floods and squatters, and who receives a message.
#pragma once

#include "net/floodguard.h"
#include "net/messages.h"
#include "net/server.h"
#include "net/squatguard.h"
#include "net/statemessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>
#include <optional>
#include <string>

class QTcpSocket;
class QTimer;

namespace tavo::net {

class CSeatTransport;

class CAdmission : public QObject {
    Q_DECLARE_TR_FUNCTIONS(tavo::net::CAdmission)

public:
    using SeatState = CGameServer::SeatState;

    CAdmission(CGame& game, INetWindow& window, CRoster& roster, IHostLookup& lookup,
               const ServerOptions& options, CSeatTransport& transport, QObject* parent = nullptr);

    void SetNickChecks(INickChecks* checks) { m_checks = checks; }

    // A connection on the game port: refused, held while its address has an offer unanswered, or
    // offered the next seat.
    void OnConnection(QTcpSocket* socket, const std::string& peer);
    bool OfferPendingFor(const std::string& peer) const;
    void OnJoinAnswer(int seat, const msg::JoinAnswer& answer);
    void OnRenameRequest(int seat, const msg::RenameRequest& request);
    void CompleteAdmission(int seat, const std::string& name);
    void AcceptRename(int seat, const std::string& name);
    // The seat's client went by itself, or its connection was lost.
    void SeatClosed(int seat, bool lost = false);
    void RemoveClient(int seat, bool announce, int kicker);
    // Every seat free, the locks open.
    void Reset();

    // Whether the seat may send one more of its kind now; kicks a seat that keeps flooding.
    bool Admit(int seat, CFloodGuard::Kind kind) { return Judge(seat, kind) == FloodVerdict::Accept; }
    FloodVerdict Judge(int seat, CFloodGuard::Kind kind);

    void ToggleLockAll();
    void ToggleLockAnonymous();
    void ShowClientAddresses();

    // Who receives: one seat in use, or every seat in use but `leaveOut`.
    void SendTo(int seat, const ServerMessage& message);
    void Broadcast(const ServerMessage& message, int leaveOut = kNoSeat);
    // The game's state, to one seat or to all seats but `leaveOut`.
    void SendTurnChange(int dest, int ended, int next);
    void SendDice(int dest, int colour, int leaveOut);
    void SendPieces(int dest, int colour, int leaveOut);

    SeatState State(int seat) const { return m_seats[Index(seat)].state; }
    bool SeatUsed(int seat) const { return State(seat) != SeatState::Free; }
    bool Admitted(int seat) const { return State(seat) == SeatState::Admitted; }
    bool Moderator(int seat) const { return m_seats[Index(seat)].moderator; }
    void SetModerator(int seat, bool moderator);
    const std::string& PendingName(int seat) const { return m_seats[Index(seat)].pendingName; }
    const std::string& PendingToken(int seat) const { return m_seats[Index(seat)].pendingToken; }
    const std::string& SeatAddress(int seat) const { return m_seats[Index(seat)].address; }
    int SeatSerial(int seat) const { return m_seats[Index(seat)].serial; }
    SeatTable Seats() const;
    int ClientCount() const;
    int NextSeat() const { return m_nextSeat; }
    bool LockedForAll() const { return m_lockedForAll; }
    bool LockedForAnonymous() const { return m_lockedForAnonymous; }
    void SetLockedForAll(bool locked) { m_lockedForAll = locked; }
    void SetLockedForAnonymous(bool locked) { m_lockedForAnonymous = locked; }

private:
    struct Seat {
        SeatState state = SeatState::Free;
        std::string address;
        std::string peer; // the dotted address alone
        int lookupId = -1;
        int serial = 0;
        std::int64_t offeredAtMs = 0;
        std::uint64_t offerNumber = 0; // which offer came first, within a millisecond too
        bool moderator = false;
        std::string pendingName;
        std::string pendingToken;
        QTimer* joinTimer = nullptr;
        CFloodGuard flood;
    };
    // A player whose connection ended, expected back at its seat for a while.
    struct Kept {
        std::string peer;
        std::string name;
        bool played = false; // it played its colour in the running game
        std::int64_t leftAtMs = 0;
    };
    static std::size_t Index(int seat) { return static_cast<std::size_t>(seat); }
    void Offer(QTcpSocket* socket, const std::string& peer);
    // The seat a newcomer from `peer` is offered: its own if it is expected back, else the next
    // free seat nobody is expected back to.
    int SeatFor(const std::string& peer);
    void ForgetKept();
    // The admitted seat besides `seat` that holds `name` and was taken from `peer`, or -1.
    int SameNameSeat(const std::string& peer, const std::string& name, int seat) const;
    bool SeatedFrom(const std::string& peer) const;
    // The offered connection of `from` goes on as `to`'s.
    void MoveOffer(int from, int to);
    void TellSeat(int seat, const std::string& text);
    bool NameTaken(const std::string& name) const;
    void FreeSeat(int seat);
    void HandBackGreen();
    void JoinTimeout(int seat);
    void RecountSeats();
    // The seat of the oldest offer unanswered for too long, or -1.
    int StaleOffer() const;

    CGame& m_game;
    INetWindow& m_window;
    CRoster& m_roster;
    IHostLookup& m_lookup;
    const ServerOptions& m_options;
    CSeatTransport& m_transport;
    INickChecks* m_checks = nullptr;
    std::array<Seat, kSeats> m_seats;
    std::array<std::optional<Kept>, kSeats> m_kept;
    int m_nextSeat = 1;
    std::uint64_t m_offers = 0;
    bool m_lockedForAll = false;
    bool m_lockedForAnonymous = false;
    QElapsedTimer m_clock;
    CSquatGuard m_squat;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // guards late lookups
};

} // namespace tavo::net
