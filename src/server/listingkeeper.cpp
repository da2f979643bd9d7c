// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Listing, trying again and renewing.
#include "server/listingkeeper.h"

#include "online/endpoints.h"
#include "online/fetch.h"
#include "online/onlineservices.h"
#include "online/servicecontract.h"

namespace tavo::server {

namespace {

QString Why(int answer) {
    // Answer 2 is the one failure with a reason of its own; 1 means listed and does not get here.
    return answer == 2 ? QStringLiteral("its info port is not reachable from the web service")
                       : QStringLiteral("the web service did not list it");
}

} // namespace

CListingKeeper::CListingKeeper(online::COnlineServices& online, online::CFetcher& fetcher, CServerLog& log,
                               KeeperTimes times, QObject* parent)
    : QObject(parent), m_online(online), m_fetcher(fetcher), m_log(log), m_times(times),
      m_delayMs(times.firstRetryMs) {
    m_timer.setSingleShot(true);
    // One timer serves both jobs: until an address is listed it tries again, afterwards it renews.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_listed.isEmpty() ? Retry() : Renew(); });
}

// With addresses A and B, a failure of A is passed to the server, which goes on to B. A failure of
// B is not passed on: done is kept in m_held and the timer takes over, so the server does not yet
// learn that it could not be listed.
void CListingKeeper::InsertListing(const QString& address, std::function<void(int)> done) {
    m_online.InsertListing(address, [this, address, done](int answer) {
        if (answer == 1) {
            m_listed = address;
            m_timer.start(m_times.renewMs);
            return done(1);
        }
        // The server goes on with its next address; only the last one's question is held.
        if (m_addresses.isEmpty() || address != m_addresses.constLast() || m_stopped)
            return done(answer);
        m_held = done;
        Failed(Why(answer));
    });
}

void CListingKeeper::Failed(const QString& why) {
    // Only the first failure of a run is logged; the count goes on for the line that ends the run.
    if (m_failures++ == 0)
        m_log.Line(QStringLiteral("%1: %2; trying again, every %3 s at first, then less often")
                       .arg(m_listed.isEmpty() ? QStringLiteral("could not be listed")
                                               : QStringLiteral("could not renew the listing"),
                            why)
                       .arg(m_delayMs / 1000));
    // The pause is used before it is doubled. The default times give 15, 30, 60, 120 and 240 s,
    // then 300 s each time.
    m_timer.start(m_delayMs);
    m_delayMs = std::min(m_delayMs * 2, m_times.longestRetryMs);
}

void CListingKeeper::Retry() {
    if (!m_stopped)
        TryAddress(0);
}

// Each answer starts the next address, so the requests run one after another. Only when the list
// is used up does the attempt count as one failure.
void CListingKeeper::TryAddress(qsizetype index) {
    if (index >= m_addresses.size())
        return Failed(QStringLiteral("no address could be listed"));
    const QString address = m_addresses[index];
    m_online.InsertListing(address, [this, index, address](int answer) {
        if (m_stopped)
            return;
        if (answer != 1)
            return index + 1 < m_addresses.size() ? TryAddress(index + 1) : Failed(Why(answer));
        // Logged before m_failures is reset, as the line needs the count.
        m_log.Line(QStringLiteral("listed at %1 after %2 failed attempts").arg(address).arg(m_failures));
        m_failures = 0;
        m_delayMs = m_times.firstRetryMs;
        m_listed = address;
        m_timer.start(m_times.renewMs);
        // The server learns it now: it logs the listing and starts asking for guestbook news.
        if (m_held)
            std::exchange(m_held, nullptr)(1);
    });
}

// Renewing keeps the listing, and the names it checked, alive; a service that lost it lists anew.
void CListingKeeper::Renew() {
    if (m_stopped)
        return;
    const std::string request = online::BuildRequest(
        service::kServerList,
        {{"action", "renew"},
         {"ip", m_listed.toStdString()},
         {"name", m_online.m_publicServerName.toStdString()},
         {"pass", std::to_string(online::MakeCheckValue(m_listed.toStdString(), online::TimeSeed()))}});
    m_fetcher.FetchService(request, [this](bool ok, const QByteArray& answer) {
        if (m_stopped)
            return;
        const int result = ok ? online::ReadInsert(answer.toStdString()) : 0;
        // m_listed stays set after a failure, so the timer calls Renew again and not Retry.
        if (result != 1)
            return Failed(ok ? Why(result) : QStringLiteral("the web service did not answer"));
        if (m_failures > 0)
            m_log.Line(QStringLiteral("renewed the listing after %1 failed attempts").arg(m_failures));
        m_failures = 0;
        m_delayMs = m_times.firstRetryMs;
        m_timer.start(m_times.renewMs);
    });
}

void CListingKeeper::Hurry() {
    // An idle timer with no held question means that nothing has been tried yet or that a renewal
    // is awaiting its answer; neither can be hurried. Otherwise start(0) replaces the remaining
    // pause.
    if (!m_stopped && (m_timer.isActive() || m_held))
        m_timer.start(0);
}

// The flag is needed besides the timer, because answers to retries and renewals already sent can
// still arrive and must not start it again. The held question is dropped without an answer.
void CListingKeeper::Stop() {
    m_stopped = true;
    m_timer.stop();
    m_held = nullptr;
}

} // namespace tavo::server
