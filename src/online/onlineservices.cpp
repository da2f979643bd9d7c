// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Update check, points, guestbook and the public listing, each an asynchronous request whose
// effects are applied when it answers.
#include "online/onlineservices.h"

#include "net/netwindow.h"
#include "online/servicecontract.h"

#include <QLoggingCategory>
#include <QTimer>

#include <memory>

namespace tavo::online {

namespace {

// Connects the running game to the web service: game events become requests, and each answer is
// applied to the server, the chat or the notices. Requests go through CFetcher, whose callback
// usually comes later from the event loop but runs inside the call when the fetcher refuses the
// request. Code around a fetch must therefore work in both orders. InsertListing sets the public
// address, which the listing removal, points reports and check values then use. Nickname checks
// remember what they were started for and drop an answer that no longer fits the seat.
Q_LOGGING_CATEGORY(lcOnline, "tavo.online", QtInfoMsg)

std::string Script(std::string_view name) {
    return std::string(name);
}

} // namespace

COnlineServices::COnlineServices(CGame& game, net::IChatView& chat, IOnlineNotices& notices,
                                 CFetcher& fetcher, const CSettings& settings, QObject* parent)
    : QObject(parent), m_game(game), m_chat(chat), m_notices(notices), m_fetcher(fetcher),
      m_guestbookPage(settings.Value(setting::kGuestbookPage)) {
    // m_server is looked up when the notice is sent, not now, so this can be set up before
    // SetServer and does nothing once the server is gone.
    m_tellSeat = [this](int seat) {
        if (m_server)
            m_server->SendGuestbookNotice(seat);
    };
}

// The value depends on the clock and on m_publicAddress, so the address must be set before this is
// called.
QString COnlineServices::CheckValue() const {
    return QString::number(MakeCheckValue(m_publicAddress.toStdString(), TimeSeed()));
}

void COnlineServices::InsertListing(const QString& address, std::function<void(int)> done) {
    // Stored before the request is built, because CheckValue reads it for the "pass" field.
    m_publicAddress = address;
    const std::string request =
        BuildRequest(service::kServerList, {{"action", "insert"},
                                            {"ip", address.toStdString()},
                                            {"name", m_publicServerName.toStdString()},
                                            {"pass", CheckValue().toStdString()}});
    m_fetcher.FetchService(request, [this, done](bool ok, const QByteArray& answer) {
        const int result = ok ? ReadInsert(answer.toStdString()) : 0;
        // The address is kept only for a listed server. It is settled before done runs, so done
        // already sees the final state.
        if (result != 1)
            m_publicAddress.clear();
        done(result);
    });
}

void COnlineServices::DeleteListingWorker(std::function<void()> done) {
    const std::string request = BuildRequest(
        service::kServerList,
        {{"action", "delete"}, {"ip", m_publicAddress.toStdString()}, {"pass", CheckValue().toStdString()}});
    // The callback ignores the outcome, so the caller cannot tell a removed listing from a failed
    // request. It captures only done and needs nothing from this object.
    m_fetcher.FetchService(request, [done](bool, const QByteArray&) { done(); });
}

void COnlineServices::StartUpdateCheck() {
    VersionCheckWorker();
}

void COnlineServices::VersionCheckWorker() {
    // Nothing to reach: say what is missing instead of blaming the connection.
    if (!m_fetcher.HasServiceBase())
        return m_notices.OnUpdateCheckWithoutService();
    // A failed request is passed on as empty text, which ReadVersion reports as not reachable, so
    // both outcomes reach the same notice.
    m_fetcher.FetchService(Script(service::kVersion), [this](bool ok, const QByteArray& answer) {
        m_notices.OnVersionAnswer(ReadVersion(ok ? answer.toStdString() : std::string()));
    });
}

void COnlineServices::ReportPoints(int colour, int points) {
    const GameState& s = m_game.State();
    // There is no range check here: colour must be 0 to 3.
    const std::string name = s.g_playerName[static_cast<std::size_t>(colour)];
    if (AnonymousForPoints(name))
        return;
    if (!s.g_remotePlays[0] && !s.g_remotePlays[1] && !s.g_remotePlays[2])
        return; // alone against the computer, even the host earns nothing
    // The request text is built once, so every repeat carries the same points, address and check
    // value even if the game has moved on.
    const std::string request = BuildRequest(service::kPoints, {{"name", name},
                                                                {"count", std::to_string(points)},
                                                                {"ip", m_publicAddress.toStdString()},
                                                                {"pass", CheckValue().toStdString()}});
    // Counted once per report, not per attempt, and before sending, because a refused request runs
    // the callback, which may lower the count, before SendPoints returns.
    ++m_pointsUnderWay;
    SendPoints(request, 0);
}

void COnlineServices::SendPoints(const std::string& request, int attempt) {
    // The fetcher is a separate object and can answer after this one is destroyed; the guard is
    // tested before any member is touched.
    const QPointer<COnlineServices> self(this);
    m_fetcher.FetchService(request, [this, self, request, attempt](bool ok, const QByteArray&) {
        if (!self)
            return;
        // The body is not read. The fetcher reports ok for any HTTP status below 500, so a 404
        // also ends the report without a repeat.
        if (ok) {
            --m_pointsUnderWay;
            return;
        }
        // attempt counts from 0. With 3 attempts and a first delay of 1000 ms, the repeats follow
        // after 1000 and 2000 ms, and the third failure gives up.
        if (attempt + 1 >= m_pointsAttempts) {
            if (m_pointsAttempts > 1)
                qCWarning(lcOnline) << "a points report got no answer" << m_pointsAttempts
                                    << "times; given up";
            --m_pointsUnderWay;
            return;
        }
        // The report stays counted while it waits. With this as the timer's context, the repeat is
        // dropped if the object is destroyed.
        QTimer::singleShot(m_pointsDelayMs << attempt, this,
                           [this, request, attempt] { SendPoints(request, attempt + 1); });
    });
}

void COnlineServices::CapturePointsWorker(int colour) {
    ReportPoints(colour, 2);
}

void COnlineServices::FinishPointsWorker(int colour, int points) {
    ReportPoints(colour, points);
}

void COnlineServices::OnGuestbookTimer() {
    const GameState& s = m_game.State();
    bool allDefault = true;
    for (int c = 0; c < 4; ++c)
        allDefault = allDefault && s.g_playerName[static_cast<std::size_t>(c)] ==
                                       kDefaultPlayerName[static_cast<std::size_t>(c)];
    // One changed name is enough to ask the service; with four default names no request is made.
    if (!allDefault)
        GuestbookCheckWorker();
}

void COnlineServices::GuestbookCheckWorker() {
    const GameState& s = m_game.State();
    Query query;
    // The names go out as name0 to name3 in colour order, and the answer's flags are read back by
    // the same index.
    for (int c = 0; c < 4; ++c)
        query.push_back({"name" + std::to_string(c), s.g_playerName[static_cast<std::size_t>(c)]});
    m_fetcher.FetchService(
        BuildRequest(service::kGuestbookCheck, query), [this](bool ok, const QByteArray& answer) {
            // Failure is silent here; the next timer call asks again.
            if (!ok)
                return;
            const auto flags = ReadGuestbookFlags(answer.toStdString());
            for (int i = 0; i < 4; ++i) {
                if (!flags[static_cast<std::size_t>(i)])
                    continue;
                // Green's entry is announced in the local chat, while the other colours are told
                // through their seats.
                if (i == kGreen)
                    m_chat.AppendLine(tr("•Du hast eine neue Nachricht in deinem Gästebuch•").toStdString(),
                                      m_game.State().g_systemColour, true);
                else if (m_tellSeat)
                    m_tellSeat(i);
            }
        });
}

void COnlineServices::CheckSeat(int seat, net::CGameServer::SeatState expected,
                                std::function<void(const ClientCheck&)> apply) {
    if (!m_server || !net::IsSeat(seat))
        return;
    CFetcher::Ticket& pending = m_seatCheck[static_cast<std::size_t>(seat)];
    // A seat has at most one check. Cancelling ticket 0 does nothing, since the fetcher numbers
    // its requests from 1.
    m_fetcher.Cancel(pending);
    pending = 0;
    // These copies are compared with the seat again when the answer arrives, as the client may
    // have left or asked for another name by then.
    const int serial = m_server->SeatSerial(seat);
    const std::string name = m_server->PendingName(seat);
    const std::string token = m_server->PendingToken(seat);
    const std::string request = BuildRequest(service::kAuthClient, {{"name", name}, {"auth_id", token}});
    // Shared because the callback is created before FetchService returns the ticket. If the
    // fetcher refuses at once, the callback finds 0 here, which matches the cleared entry.
    const auto ticket = std::make_shared<CFetcher::Ticket>(0);
    const QPointer<COnlineServices> self(this);
    *ticket = m_fetcher.FetchService(request, [this, self, ticket, seat, serial, name, token, expected,
                                               apply](bool ok, const QByteArray& answer) {
        if (!self)
            return;
        // Freed before the checks below, so a dropped answer does not leave CheckPending true. The
        // comparison keeps an older callback from clearing a newer check's ticket.
        if (CFetcher::Ticket& current = m_seatCheck[static_cast<std::size_t>(seat)]; current == *ticket)
            current = 0;
        // Only for the connection, name and token the check was started for.
        if (!m_server || m_server->SeatSerial(seat) != serial || m_server->State(seat) != expected ||
            m_server->PendingName(seat) != name || m_server->PendingToken(seat) != token)
            return;
        // Only a joining client is removed here. An admitted one stays, and its new name is not
        // accepted.
        if (!ok) {
            // A joining client is not left waiting without end for a check that cannot be made.
            if (expected == net::CGameServer::SeatState::Authenticating)
                m_server->RemoveClient(seat, false, -1);
            TellServiceUnreachable();
            return;
        }
        // Reached only with a live server and an unchanged seat, so the apply functions use
        // m_server and PendingName without testing again.
        apply(ReadClientCheck(answer.toStdString()));
    });
    pending = *ticket;
}

void COnlineServices::TellServiceUnreachable() {
    if (m_unreachableShown) {
        qCInfo(lcOnline) << "nickname check not made: the web service is unreachable";
        return;
    }
    // Set before the notice, because the default OnDatabaseUnreachable calls told at once; set
    // afterwards, the flag would stay true and suppress every later notice.
    m_unreachableShown = true;
    const QPointer<COnlineServices> self(this);
    m_notices.OnDatabaseUnreachable([this, self] {
        if (self)
            m_unreachableShown = false;
    });
}

void COnlineServices::JoinCheckWorker(int seat) {
    CheckSeat(seat, net::CGameServer::SeatState::Authenticating, [this, seat](const ClientCheck& check) {
        if (!check.valid)
            return m_server->RemoveClient(seat, false, -1);
        // The pending name is still the one the service confirmed, since CheckSeat has just
        // compared it.
        m_server->CompleteAdmission(seat, m_server->PendingName(seat));
        m_server->SetModerator(seat, check.moderator);
    });
}

void COnlineServices::RenameCheckWorker(int seat) {
    CheckSeat(seat, net::CGameServer::SeatState::Admitted, [this, seat](const ClientCheck& check) {
        // A refused rename removes the client altogether rather than leaving it under its old
        // name.
        if (!check.valid)
            return m_server->RemoveClient(seat, true, -1);
        m_server->AcceptRename(seat, m_server->PendingName(seat));
        m_server->SetModerator(seat, check.moderator);
    });
}

void COnlineServices::OpenGuestbookPage(const std::string& name) {
    using Kind = GuestbookPage::Kind;
    // Tested first, so in a private game even an empty name produces the notice.
    if (!m_game.State().g_publicGame)
        return m_notices.OnGuestbookPage({Kind::PrivateServer, {}});
    if (name.empty())
        return;
    if (AnonymousForGuestbook(name))
        return m_notices.OnGuestbookPage({Kind::NotRegistered, {}});
    // Without a configured page address a registered name leads to nothing, not even a notice.
    if (m_guestbookPage.isEmpty())
        return;
    // The configured address is joined to the script name as it stands, so it must already end
    // with the separator.
    m_notices.OnGuestbookPage(
        {Kind::Open, QUrl(m_guestbookPage +
                          QString::fromLatin1(BuildRequest(service::kGuestbookPage, {{"name", name}})))});
}

} // namespace tavo::online
