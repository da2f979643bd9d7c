// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The online services of a game: update check, points, guestbook, and the public listing.
#pragma once

#include "game/game.h"
#include "net/server.h"
#include "online/fetch.h"
#include "platform/settings.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <array>

namespace tavo::net {
class IChatView;
}

namespace tavo::online {

// What a guestbook row's selection leads to.
struct GuestbookPage {
    enum class Kind { None, PrivateServer, NotRegistered, Open };
    Kind kind = Kind::None;
    QUrl url; // for Open
};

// The answers a person has to see; a window shows each as its message box. Nothing by default.
class IOnlineNotices {
public:
    virtual ~IOnlineNotices() = default;
    virtual void OnVersionAnswer(const VersionAnswer& /*answer*/) {}
    // The update check has no web service address to ask.
    virtual void OnUpdateCheckWithoutService() {}
    // A nickname check could not be made; `told` runs once the host has seen it.
    virtual void OnDatabaseUnreachable(std::function<void()> told) { told(); }
    virtual void OnGuestbookPage(const GuestbookPage& /*page*/) {}
};

class COnlineServices : public QObject, public net::IListing, public net::INickChecks {
    Q_OBJECT
public:
    COnlineServices(CGame& game, net::IChatView& chat, IOnlineNotices& notices, CFetcher& fetcher,
                    const CSettings& settings, QObject* parent = nullptr);

    // The name under which the own server is listed; letters and digits.
    QString m_publicServerName;
    // The address the own server is listed under; set while a listing is tried or holds.
    QString m_publicAddress;

    // Tells a seat's client of a new entry in its guestbook; the server's notice unless replaced.
    std::function<void(int seat)> m_tellSeat;

    // The server whose clients the nickname checks are for.
    void SetServer(net::CGameServer* server) { m_server = server; }
    // Whether a nickname check of the seat is under way.
    bool CheckPending(int seat) const { return m_seatCheck[static_cast<std::size_t>(seat)] != 0; }

    // net::INickChecks: authclient.php for a seat's pending name and token.
    void StartJoinCheck(int seat) override { JoinCheckWorker(seat); }
    void StartRenameCheck(int seat) override { RenameCheckWorker(seat); }
    void JoinCheckWorker(int seat);
    void RenameCheckWorker(int seat);

    // net::IListing
    void InsertListing(const QString& address, std::function<void(int answer)> done) override;
    // Removes the own listing; `done` runs when the request has answered, failed or timed out.
    void DeleteListing(std::function<void()> done) { DeleteListingWorker(std::move(done)); }
    void DeleteListingWorker(std::function<void()> done);

    void StartUpdateCheck();
    // Points of a registered player in a public game with a playing client: 2 for a capture,
    // the points value current at the finish.
    void CapturePointsWorker(int colour);
    void FinishPointsWorker(int colour, int points);
    // A points report that gets no answer is sent again after `firstDelayMs`, then after twice
    // that and so on, `attempts` times in all (1: never again, the window's way). A finish counts
    // once per name and server, so a repeat is safe.
    void SetPointsAttempts(int attempts, int firstDelayMs) {
        m_pointsAttempts = attempts;
        m_pointsDelayMs = firstDelayMs;
    }
    // Reports sent or waiting to be sent again, neither answered nor given up.
    int PointsReportsUnderWay() const { return m_pointsUnderWay; }
    // Timer 1000.
    void OnGuestbookTimer();
    // A player-list row was selected; `name` is its text.
    void OpenGuestbookPage(const std::string& name);

private:
    void ReportPoints(int colour, int points);
    void SendPoints(const std::string& request, int attempt);
    // authclient.php for the seat; `apply` gets the reading unless the seat moved on meanwhile.
    void CheckSeat(int seat, net::CGameServer::SeatState expected,
                   std::function<void(const ClientCheck&)> apply);
    // The host learns that a check could not be made; one box at a time, the rest go to the log.
    void TellServiceUnreachable();
    void VersionCheckWorker();
    void GuestbookCheckWorker();
    QString CheckValue() const;

    CGame& m_game;
    net::IChatView& m_chat;
    IOnlineNotices& m_notices;
    CFetcher& m_fetcher;
    QPointer<net::CGameServer> m_server;
    // The one check under way per seat; a newer request of the seat replaces it.
    std::array<CFetcher::Ticket, 3> m_seatCheck{};
    bool m_unreachableShown = false;
    QString m_guestbookPage;
    int m_pointsAttempts = 1;
    int m_pointsDelayMs = 0;
    int m_pointsUnderWay = 0;
};

} // namespace tavo::online
