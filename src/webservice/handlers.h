// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's scripts: login, token check, server list, points, guestbook check and version.
#pragma once

#include "webservice/config.h"
#include "webservice/limits.h"
#include "webservice/log.h"
#include "webservice/reply.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QThreadPool;

namespace tavo::webservice {

class CAccounts;
class CDatabase;
class CDatabaseThread;
class CGuestbook;
class CListings;
class CMetrics;
class IReachabilityProbe;

struct Stores {
    CAccounts& accounts;
    CListings& listings;
    CGuestbook& guestbook;
    CLimits& limits;
    CMetrics& metrics;
    CDatabase& db;
};

using ReplyPtr = std::shared_ptr<CReply>;

class CScripts : public QObject {
    Q_OBJECT
public:
    CScripts(Stores stores, const Config& config, IReachabilityProbe& probe, QThreadPool& pool);

    void AuthUser(const CHttpRequest& request, const ReplyPtr& reply);
    void AuthClient(const CHttpRequest& request, const ReplyPtr& reply);
    void ServerList(const CHttpRequest& request, const ReplyPtr& reply);
    void Points(const CHttpRequest& request, const ReplyPtr& reply);
    void GuestbookCheck(const CHttpRequest& request, const ReplyPtr& reply);
    void Version(const CHttpRequest& request, const ReplyPtr& reply);

    // Logins waiting for their hash.
    int PendingLogins() const { return m_pendingLogins; }
    // Failures on the points reports' own connection to the database.
    quint64 StorageFailures() const;

private:
    // The limits a login attempt counted in, by kind and subject.
    using LoginAttempt = QList<std::pair<CLimits::Kind, QString>>;
    // Counts an attempt of `name` from `address` in each of its limits; nothing when one is reached.
    std::optional<LoginAttempt> TakeLoginAttempt(const QString& name, const QString& address);
    void Insert(const CHttpRequest& request, const ReplyPtr& reply);
    void Delete(const CHttpRequest& request, const ReplyPtr& reply);
    void Show(const CHttpRequest& request, const ReplyPtr& reply);
    // Why a points report changes nothing; empty when it counts.
    QString PointsRefusal(const Fields& fields);
    // A report waiting for the database server's decision.
    struct QueuedReport {
        Fields fields;
        ReplyPtr reply;
    };
    void QueuePoints(const Fields& fields, const ReplyPtr& reply);
    void SendQueuedPoints();
    void AnswerDecided(const std::vector<QueuedReport>& batch, bool ran, const QString& value);
    void AnswerPoints(const Fields& fields, const QString& refusal, const ReplyPtr& reply);
    void PointsUnavailable(const Fields& fields, const ReplyPtr& reply);
    void Login(const QString& result);

    Stores m_stores;
    const Config& m_config;
    IReachabilityProbe& m_probe;
    QThreadPool& m_pool;
    QSet<QString> m_probing; // addresses with a probe under way
    int m_pendingLogins = 0;
    std::vector<QueuedReport> m_queuedPoints; // for the next call to the database server
    bool m_pointsInFlight = false;
    CLogTally m_refusedPoints{QStringLiteral("points report refused")};
    CLogTally m_unavailable{QStringLiteral("answered 503 as the database failed")};
    // Last of the members: gone first, so that no result comes back to the rest when they are gone.
    std::unique_ptr<CDatabaseThread> m_pointsDatabase;
};

// The requesting peer's IPv4 address in dotted form; empty for any other kind of peer.
QString PeerIPv4(const CHttpRequest& request);
// The requesting peer's address in its usual text form, IPv4 dotted also when mapped into IPv6.
QString PeerAddress(const CHttpRequest& request);

} // namespace tavo::webservice
