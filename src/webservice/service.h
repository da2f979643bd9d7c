// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole service: its database, the HTTPS listener, and the plain HTTP one for the guestbook page.
#pragma once

#include "webservice/accounts.h"
#include "webservice/config.h"
#include "webservice/database.h"
#include "webservice/guestbook.h"
#include "webservice/limits.h"
#include "webservice/listings.h"
#include "webservice/reachability.h"

#include <QObject>
#include <QThreadPool>

#include <memory>

namespace tavo::webservice {

class CForms;
class CHttpServer;
struct ConnectionTally;
class CScripts;

class CService : public QObject {
    Q_OBJECT
public:
    // Without a probe the service dials the configured info port with its time limit.
    explicit CService(Config config, std::unique_ptr<IReachabilityProbe> probe = nullptr,
                      QObject* parent = nullptr);
    ~CService() override;

    // Opens the database, reads certificate and key and starts listening; false with `error` set.
    bool Start(QString* error);

    quint16 HttpsPort() const { return m_httpsPort; }
    quint16 HttpPort() const { return m_httpPort; }
    CAccounts& Accounts() { return m_accounts; }
    CGuestbook& Guestbook() { return m_guestbook; }

private:
    bool StartHttps(QString* error);
    bool StartHttp(QString* error);

    Config m_config;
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
    QThreadPool m_pool; // last: waits for running hashes before anything else goes
};

} // namespace tavo::webservice
