// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a public tavo-server in the public list: it tries again, with a growing pause, while the
// web service cannot list it (started before the network, an outage), renews the listing before
// the service lets it go, and lists it anew when the service lost it. Each run of failures is
// logged once, and its end.
#pragma once

#include "net/server.h"
#include "server/serverlog.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace tavo::online {
class CFetcher;
class COnlineServices;
} // namespace tavo::online

namespace tavo::server {

struct KeeperTimes {
    int firstRetryMs = 15000; // doubled after each failure
    int longestRetryMs = 300000;
    int renewMs = 600000; // well inside the service's listing_hours
};

class CListingKeeper : public QObject, public net::IListing {
    Q_OBJECT
public:
    CListingKeeper(online::COnlineServices& online, online::CFetcher& fetcher, CServerLog& log,
                   KeeperTimes times = {}, QObject* parent = nullptr);

    // The own addresses the server will try, in its order: after the last has failed the keeper
    // holds on and tries them all again later, instead of letting the server go private.
    void SetAddresses(const QStringList& addresses) { m_addresses = addresses; }
    // net::IListing
    void InsertListing(const QString& address, std::function<void(int answer)> done) override;
    // Tries or renews at once (a reload), not at the next turn.
    void Hurry();
    // Stops trying and renewing, before the listing is removed.
    void Stop();
    const QString& ListedAddress() const { return m_listed; }

private:
    void Failed(const QString& why);
    void Retry();
    void TryAddress(qsizetype index);
    void Renew();

    online::COnlineServices& m_online;
    online::CFetcher& m_fetcher;
    CServerLog& m_log;
    KeeperTimes m_times;
    QStringList m_addresses;
    std::function<void(int)> m_held; // the server's question about its last address, held open
    QString m_listed;
    QTimer m_timer;
    int m_delayMs;
    int m_failures = 0; // in the current run of failures
    bool m_stopped = false;
};

} // namespace tavo::server
