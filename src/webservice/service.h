// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole service: its database, the HTTPS listener, and the plain HTTP one for the guestbook page.
#pragma once

#include "webservice/accounts.h"
#include "webservice/config.h"
#include "webservice/database.h"
#include "webservice/guestbook.h"
#include "webservice/handlers.h"
#include "webservice/limits.h"
#include "webservice/listings.h"
#include "webservice/metrics.h"
#include "webservice/reachability.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tavo::webservice {

class CForms;
class CHttpServer;
struct ConnectionTally;
class CScripts;
class CTlsContext;

// Whether the process may hold `maxConnections` connections with its open-file limit, raising
// the soft limit when the hard one allows; false with `error` telling what to change.
bool CheckFileLimit(int maxConnections, QString* error);
// What a start would refuse beyond the settings themselves: the key and certificate, the file
// limit; nothing when they are fine. The database is not opened.
std::optional<QString> CheckSetup(const Config& config);

// A lock held on a file for the object's life. Declared before the database, so that it is let go
// only after the database's own handles on the file: closing this one earlier would drop SQLite's
// locks of this process with it.
class CFileLock {
public:
    CFileLock() = default;
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    ~CFileLock();
    // Creates the file when missing; false when it cannot, or another process holds the lock.
    bool Take(const QString& file);

private:
    int m_fd = -1;
};

class CService : public QObject {
    Q_OBJECT
public:
    // Without a probe the service dials the configured info port with its time limit.
    explicit CService(Config config, std::unique_ptr<IReachabilityProbe> probe = nullptr,
                      QObject* parent = nullptr);
    ~CService() override;

    // Opens the database, reads certificate and key and starts listening; false with `error` set.
    bool Start(QString* error);
    // Takes the certificate, the key and the settings that can change while running; the open
    // connections stay. False, with the running settings kept, when the new key does not load.
    bool Reload(const Config& config, QString* error);
    // Stops taking connections, lets the requests in flight finish within stop_timeout_ms, then
    // calls `done`.
    void Stop(std::function<void()> done);
    int OpenConnections() const;
    // Asks the info ports of the listings that were quiet for listing_check_minutes; those that
    // answer live on. A timer calls it four times in that time.
    void CheckListings();

    quint16 HttpsPort() const { return m_httpsPort; }
    quint16 HttpPort() const { return m_httpPort; }
    CAccounts& Accounts() { return m_accounts; }
    CGuestbook& Guestbook() { return m_guestbook; }
    CMetrics& Metrics() { return m_metrics; }

private:
    bool LockDatabase(QString* error);
    bool StartHttps(QString* error);
    bool StartHttp(QString* error);
    void Healthz(const CHttpRequest& request, const ReplyPtr& reply);
    void MetricsPage(const CHttpRequest& request, const ReplyPtr& reply);
    void AddGauges();

    Config m_config;
    CMetrics m_metrics;
    CFileLock m_lock; // the SQLite file, while this process serves it
    CDatabase m_db;
    CAccounts m_accounts;
    CListings m_listings;
    CGuestbook m_guestbook;
    CLimits m_limits;
    std::unique_ptr<CScripts> m_scripts;
    std::unique_ptr<CForms> m_forms;
    // Declared after the handlers, so that it is destroyed first: no probe answer reaches a gone handler.
    std::unique_ptr<IReachabilityProbe> m_probe;
    // Both listeners count their connections and held answers together.
    std::shared_ptr<ConnectionTally> m_tally;
    std::unique_ptr<CHttpServer> m_https;
    std::unique_ptr<CHttpServer> m_http;
    quint16 m_httpsPort = 0;
    quint16 m_httpPort = 0;
    std::shared_ptr<CTlsContext> m_tls;
    QTimer m_listingChecks;
    int m_checksUnderWay = 0;
    QThreadPool m_pool; // last: waits for running hashes before anything else goes
};

} // namespace tavo::webservice
