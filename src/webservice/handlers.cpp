// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each script reads exactly its query keys and answers in the form the game interprets.
#include "webservice/handlers.h"

#include "online/servicecontract.h"
#include "webservice/accounts.h"
#include "webservice/database.h"
#include "webservice/guestbook.h"
#include "webservice/limits.h"
#include "webservice/listings.h"
#include "webservice/log.h"
#include "webservice/metrics.h"
#include "webservice/reachability.h"
#include "webservice/rules.h"

#include <QDateTime>
#include <QThreadPool>
#include <QUrlQuery>
#include <QtConcurrent>

namespace tavo::webservice {

namespace {

// Beyond these the service answers "busy" rather than queue without bound.
constexpr int kMaxPendingLogins = 64;
constexpr qsizetype kMaxProbes = 64;
// Bounds passwords and login tokens alike, before either is hashed or looked up.
constexpr qsizetype kMaxSecretLength = 64;

// Kept as text because Points compares it with the count as it was sent. Any other allowed count
// is a finish and has to pass TakeFinish.
constexpr const char* kCapturePoints = "2";

const QByteArray kAccepted = "0";
const QByteArray kRefused = "1";
// Any answer that is not a marker means "not accepted" to the game.
const QByteArray kDenied = "DENIED";

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

bool IsGameName(const QString& name) {
    return IsPlainName(name, 1, kNickFieldMax);
}

} // namespace

QString PeerIPv4(const CHttpRequest& request) {
    bool ok = false;
    const quint32 v4 = request.remoteAddress().toIPv4Address(&ok); // also reads a v4-mapped IPv6 peer
    return ok ? QHostAddress(v4).toString() : QString();
}

QString PeerAddress(const CHttpRequest& request) {
    const QString v4 = PeerIPv4(request);
    return v4.isEmpty() ? request.remoteAddress().toString() : v4;
}

CScripts::CScripts(Stores stores, const Config& config, IReachabilityProbe& probe, QThreadPool& pool)
    : m_stores(stores), m_config(config), m_probe(probe), m_pool(pool) {}

quint64 CScripts::StorageFailures() const {
    return m_pointsDatabase ? m_pointsDatabase->Failures() : 0;
}

void CScripts::Login(const QString& result) {
    m_stores.metrics.Count("tavo_logins_total", {{"result", result}});
}

void CScripts::AuthUser(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto fields = ParseQuery(request, {Key("name"), Key("pass")});
    if (!fields || !IsGameName(fields->value("name")) || fields->value("pass").size() > kMaxSecretLength)
        return reply->Error(Status::BadRequest);
    if (m_pendingLogins >= kMaxPendingLogins) {
        Login(QStringLiteral("busy"));
        return reply->Error(Status::ServiceUnavailable);
    }
    const QString name = fields->value("name");
    const QString password = fields->value("pass");
    // Guessing stops here for a while, before any hashing: the game shows its failed-login box.
    const QString address = PeerAddress(request);
    const auto taken = TakeLoginAttempt(name, address);
    const PasswordHash stored = taken ? m_stores.accounts.StoredHash(name) : PasswordHash{};
    // Without the stored hash a right password would look wrong: the player is told the truth.
    if (reply->StorageFailed()) {
        Login(QStringLiteral("unavailable"));
        m_unavailable.Add(QStringLiteral("login"), QStringLiteral("from ") + address);
        return reply->Error(Status::ServiceUnavailable);
    }
    if (!taken) {
        Login(QStringLiteral("limited"));
        return reply->Text(kDenied);
    }
    ++m_pendingLogins;
    const QString peer = PeerIPv4(request);
    QtConcurrent::run(&m_pool, [password, stored] {
        return PasswordMatches(password, stored);
    }).then(this, [this, reply, name, peer, address, attempt = *taken](bool matches) {
        --m_pendingLogins;
        reply->Resume();
        if (!matches) {
            Login(QStringLiteral("denied"));
            return reply->Text(kDenied);
        }
        // Only failures count.
        for (const auto& [kind, subject] : attempt)
            m_stores.limits.GiveBack(kind, subject);
        m_stores.limits.NoteLogin(name, address);
        const QString token = m_stores.accounts.IssueToken(name);
        // A listed server's host logs in under the name it plays with.
        if (!token.isEmpty())
            m_stores.listings.NoteChecked(peer, name);
        if (token.isEmpty() || reply->StorageFailed()) {
            Login(QStringLiteral("unavailable"));
            m_unavailable.Add(QStringLiteral("login"), QStringLiteral("from ") + address);
            return reply->Error(Status::ServiceUnavailable);
        }
        Login(QStringLiteral("accepted"));
        reply->Text(Bytes(service::kLoginMarker) + token.toLatin1());
    });
}

std::optional<CScripts::LoginAttempt> CScripts::TakeLoginAttempt(const QString& name,
                                                                 const QString& address) {
    // Each attempt is counted before its hash, check and count in one step: however the requests
    // interleave, no more guesses than the limits are ever hashed. Guesses at a name from elsewhere do
    // not hold its owner at an address the owner logged in from lately.
    const QString folded = name.toLower(); // one nickname, however it is written
    LoginAttempt attempt = {{CLimits::Kind::LoginsPerAddress, address},
                            {CLimits::Kind::LoginsPerNameAndAddress, CLimits::Pair(folded, address)}};
    if (!m_stores.limits.LoggedInLatelyFrom(folded, address))
        attempt.append({CLimits::Kind::LoginsPerName, folded});
    for (qsizetype i = 0; i < attempt.size(); ++i) {
        if (m_stores.limits.Take(attempt[i].first, attempt[i].second))
            continue;
        // Refused unhashed: it is no guess, and counts nowhere.
        for (qsizetype j = 0; j < i; ++j)
            m_stores.limits.GiveBack(attempt[j].first, attempt[j].second);
        return std::nullopt;
    }
    return attempt;
}

// Answers at once, without the pool. An invalid token gets the denial, a player's the token
// marker, and any other valid result the token marker followed directly by the moderator marker.
void CScripts::AuthClient(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto fields = ParseQuery(request, {Key("name"), Key("auth_id")});
    if (!fields || !IsGameName(fields->value("name")) || fields->value("auth_id").size() > kMaxSecretLength)
        return reply->Error(Status::BadRequest);
    const CAccounts::TokenCheck check =
        m_stores.accounts.CheckToken(fields->value("name"), fields->value("auth_id"));
    if (check == CAccounts::TokenCheck::Invalid)
        return reply->Text(kDenied);
    // A server checks the names that join or rename on it: those may earn points there.
    m_stores.listings.NoteChecked(PeerIPv4(request), fields->value("name"));
    if (check == CAccounts::TokenCheck::Player)
        return reply->Text(Bytes(service::kTokenMarker));
    reply->Text(Bytes(service::kTokenMarker) + Bytes(service::kModeratorMarker));
}

void CScripts::ServerList(const CHttpRequest& request, const ReplyPtr& reply) {
    const QString action = QueryValue(request, Key("action"));
    if (action == QLatin1String("insert") || action == QLatin1String("renew"))
        return Insert(request, reply);
    if (action == QLatin1String("delete"))
        return Delete(request, reply);
    if (action == QLatin1String("show"))
        return Show(request, reply);
    reply->Error(Status::BadRequest);
}

void CScripts::Insert(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto fields = ParseQuery(request, {Key("action"), Key("ip"), Key("name"), Key("pass")});
    if (!fields || !SecondGroupOf(fields->value("ip")) ||
        !IsPlainName(fields->value("name"), kServerNameMin, kServerNameMax))
        return reply->Error(Status::BadRequest);
    const QString ip = fields->value("ip");
    // The probe below dials the named address, so it must be the asker's own.
    if (PeerIPv4(request) != ip)
        return reply->Error(Status::Forbidden);
    if (!CheckValueFitsAddress(fields->value("pass"), ip))
        return reply->Text(kRefused);
    if (m_probing.contains(ip) || m_probing.size() >= kMaxProbes)
        return reply->Error(Status::ServiceUnavailable);
    m_probing.insert(ip);
    const QString name = fields->value("name");
    // A server that renews keeps its listing, and with it the names it checked, while it holds.
    const bool renew = fields->value("action") == QLatin1String("renew");
    m_probe.Probe(QHostAddress(ip), [this, reply, ip, name, renew](bool reachable) {
        m_probing.remove(ip);
        reply->Resume();
        if (!reachable)
            return reply->Text(Bytes(service::kInsertUnreachable));
        if (!m_stores.listings.Insert(ip, name, renew))
            return reply->StorageFailed() ? reply->Unavailable() : reply->Error(Status::InternalServerError);
        qCInfo(lcService).noquote() << (renew ? "renewed" : "listed") << ip;
        reply->Text(Bytes(service::kInsertListed));
    });
}

void CScripts::Delete(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto fields = ParseQuery(request, {Key("action"), Key("ip"), Key("pass")});
    if (!fields || !SecondGroupOf(fields->value("ip")))
        return reply->Error(Status::BadRequest);
    const QString ip = fields->value("ip");
    if (PeerIPv4(request) != ip)
        return reply->Error(Status::Forbidden);
    // A wrong check value and a server that could not be removed give the same answer. The value
    // is checked first, so a wrong one leaves the listing alone.
    if (!CheckValueFitsAddress(fields->value("pass"), ip) || !m_stores.listings.Remove(ip))
        return reply->Text(kRefused);
    reply->Text(kAccepted);
}

void CScripts::Show(const CHttpRequest& request, const ReplyPtr& reply) {
    if (!ParseQuery(request, {Key("action")}))
        return reply->Error(Status::BadRequest);
    const QByteArray shown = m_stores.listings.Show();
    if (reply->StorageFailed())
        m_unavailable.Add(QStringLiteral("server list"));
    reply->Text(shown);
}

QString CScripts::PointsRefusal(const Fields& fields) {
    // Only a listed game server hands out points, only to players whose names it checked while
    // listed, and a finish only once per game.
    const QString ip = fields.value("ip");
    const QString name = fields.value("name");
    const QString count = fields.value("count");
    if (!IsAllowedPointCount(count))
        return QStringLiteral("count not allowed");
    if (!CheckValueFitsAddress(fields.value("pass"), ip))
        return QStringLiteral("wrong check value");
    // The database server decides the rest itself, for a batch of reports in one call.
    if (m_stores.db.IsShared())
        return {};
    if (!m_stores.listings.IsListedAndChecked(ip, name))
        return m_stores.listings.IsListed(ip) ? QStringLiteral("name not checked by the server")
                                              : QStringLiteral("server not listed");
    // What one name earns at one server is bounded by what real games give: captures in ten minutes
    // and all points in an hour. Bounds, finish and points are taken together: a refused report
    // changes nothing, and one the database failed may come again.
    const bool capture = count == QLatin1String(kCapturePoints);
    const QString pair = CLimits::Pair(name, ip);
    if (!m_stores.db.Transaction())
        return QStringLiteral("database failed");
    QString refusal;
    if (!m_stores.limits.Take(CLimits::Kind::PointsPerNameAndServer, pair, count.toInt()))
        refusal = QStringLiteral("points of the hour reached");
    else if (capture && !m_stores.limits.Take(CLimits::Kind::CapturesPerNameAndServer, pair))
        refusal = QStringLiteral("captures of ten minutes reached");
    else if (!capture && !m_stores.listings.TakeFinish(ip, name))
        refusal = QStringLiteral("finish counted already");
    else if (!m_stores.accounts.AddPoints(name, count.toInt()))
        refusal = QStringLiteral("not registered");
    if (!refusal.isEmpty() || !m_stores.db.Commit()) {
        m_stores.db.Rollback();
        return refusal.isEmpty() ? QStringLiteral("database failed") : refusal;
    }
    return {};
}

namespace {

// A PostgreSQL array of `values` as text: each element quoted, so that any text stays one element.
template <typename T, typename Format> QString ArrayLiteral(const std::vector<T>& items, Format format) {
    QString text = QStringLiteral("{");
    for (const T& item : items) {
        if (text.size() > 1)
            text += QLatin1Char(',');
        text += QLatin1Char('"');
        for (const QChar c : format(item)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                text += QLatin1Char('\\');
            text += c;
        }
        text += QLatin1Char('"');
    }
    return text + QLatin1Char('}');
}

// Each call's subtransactions stay within what PostgreSQL keeps in its snapshots without spilling.
constexpr size_t kMaxReportsPerCall = 48;

} // namespace

void CScripts::QueuePoints(const Fields& fields, const ReplyPtr& reply) {
    // The reports of one loop turn, and those that come while a call is under way, go to the
    // database in one call: one round trip and one commit that waits for the disk for all of them.
    if (m_queuedPoints.empty() && !m_pointsInFlight)
        QMetaObject::invokeMethod(
            this, [this] { SendQueuedPoints(); }, Qt::QueuedConnection);
    m_queuedPoints.push_back({fields, reply});
}

void CScripts::SendQueuedPoints() {
    if (m_pointsInFlight || m_queuedPoints.empty())
        return;
    const size_t count = std::min(m_queuedPoints.size(), kMaxReportsPerCall);
    auto batch = std::make_shared<std::vector<QueuedReport>>(
        std::make_move_iterator(m_queuedPoints.begin()),
        std::make_move_iterator(m_queuedPoints.begin() + static_cast<std::ptrdiff_t>(count)));
    m_queuedPoints.erase(m_queuedPoints.begin(), m_queuedPoints.begin() + static_cast<std::ptrdiff_t>(count));
    const auto field = [](const char* key) {
        return [key](const QueuedReport& report) { return report.fields.value(key); };
    };
    const CLimits::Window points = m_stores.limits.WindowOf(CLimits::Kind::PointsPerNameAndServer);
    const CLimits::Window captures = m_stores.limits.WindowOf(CLimits::Kind::CapturesPerNameAndServer);
    const QList<QVariant> values = {
        ArrayLiteral(*batch, field("ip")),
        ArrayLiteral(*batch, field("name")),
        ArrayLiteral(*batch,
                     [](const QueuedReport& report) {
                         return CLimits::Pair(report.fields.value("name"), report.fields.value("ip"));
                     }),
        ArrayLiteral(*batch, field("count")),
        ArrayLiteral(*batch,
                     [](const QueuedReport& report) {
                         return report.fields.value("count") == QLatin1String(kCapturePoints)
                                    ? QStringLiteral("t")
                                    : QStringLiteral("f");
                     }),
        m_stores.listings.OldestKept(),
        QDateTime::currentSecsSinceEpoch(),
        points.kind,
        points.since,
        points.max,
        captures.kind,
        captures.since,
        captures.max,
        CListings::FinishesSince()};
    // On a connection and thread of their own: the loop answers other requests meanwhile, and the
    // reports that come meanwhile make the next call.
    if (!m_pointsDatabase)
        m_pointsDatabase =
            std::make_unique<CDatabaseThread>(m_config.databaseFile, m_config.databasePasswordFile);
    m_pointsInFlight = true;
    m_pointsDatabase->Run(
        this,
        QStringLiteral("SELECT points_reports(CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]),"
                       " CAST(? AS INTEGER[]), CAST(? AS BOOLEAN[]), ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        values, [this, batch](bool ok, const QString& value) {
            // The next call first, so that the database server does not wait for these answers.
            m_pointsInFlight = false;
            SendQueuedPoints();
            AnswerDecided(*batch, ok, value);
        });
}

void CScripts::AnswerDecided(const std::vector<QueuedReport>& batch, bool ran, const QString& value) {
    const QStringList results = ran ? value.split(QLatin1Char(',')) : QStringList();
    // Each report is answered only now, after the commit, with its own result; a failed call, or one
    // whose results do not match, is answered 503 for all, so that the servers send them again.
    const bool decided = ran && results.size() == static_cast<qsizetype>(batch.size());
    for (size_t i = 0; i < batch.size(); ++i) {
        const QueuedReport& report = batch[i];
        report.reply->Resume();
        if (!decided) {
            PointsUnavailable(report.fields, report.reply);
            continue;
        }
        const QString pair = CLimits::Pair(report.fields.value("name"), report.fields.value("ip"));
        QString refusal;
        switch (results[static_cast<qsizetype>(i)].toInt()) {
        case 0:
            break;
        case 1:
            refusal = QStringLiteral("server not listed");
            break;
        case 2:
            refusal = QStringLiteral("name not checked by the server");
            break;
        case 3:
            m_stores.limits.LogRefusal(CLimits::Kind::PointsPerNameAndServer, pair);
            refusal = QStringLiteral("points of the hour reached");
            break;
        case 4:
            m_stores.limits.LogRefusal(CLimits::Kind::CapturesPerNameAndServer, pair);
            refusal = QStringLiteral("captures of ten minutes reached");
            break;
        case 5:
            refusal = QStringLiteral("finish counted already");
            break;
        default:
            refusal = QStringLiteral("not registered");
            break;
        }
        AnswerPoints(report.fields, refusal, report.reply);
    }
}

void CScripts::Points(const CHttpRequest& request, const ReplyPtr& reply) {
    const auto fields = ParseQuery(request, {Key("name"), Key("count"), Key("ip"), Key("pass")});
    if (!fields || !IsGameName(fields->value("name")) || !SecondGroupOf(fields->value("ip")))
        return reply->Error(Status::BadRequest);
    if (PeerIPv4(request) != fields->value("ip"))
        return reply->Error(Status::Forbidden);
    const QString refusal = PointsRefusal(*fields);
    // A report the database could not take is answered 503, so that the server may send it again.
    if (reply->StorageFailed())
        return PointsUnavailable(*fields, reply);
    if (refusal.isEmpty() && m_stores.db.IsShared())
        return QueuePoints(*fields, reply);
    AnswerPoints(*fields, refusal, reply);
}

void CScripts::PointsUnavailable(const Fields& fields, const ReplyPtr& reply) {
    m_stores.metrics.Count("tavo_points_reports_total", {{"result", QStringLiteral("unavailable")}});
    m_unavailable.Add(QStringLiteral("points report"), QStringLiteral("from ") + fields.value("ip"));
    reply->Error(Status::ServiceUnavailable);
}

void CScripts::AnswerPoints(const Fields& fields, const QString& refusal, const ReplyPtr& reply) {
    if (!refusal.isEmpty()) {
        m_stores.metrics.Count("tavo_points_reports_total",
                               {{"result", QStringLiteral("refused")}, {"reason", refusal}});
        m_refusedPoints.Add(refusal,
                            QStringLiteral("%1 from %2").arg(fields.value("name"), fields.value("ip")));
        return reply->Text(kRefused);
    }
    m_stores.metrics.Count("tavo_points_reports_total", {{"result", QStringLiteral("counted")}});
    m_stores.metrics.Count("tavo_points_awarded_total", {},
                           static_cast<quint64>(fields.value("count").toInt()));
    reply->Text(kAccepted);
}

void CScripts::GuestbookCheck(const CHttpRequest& request, const ReplyPtr& reply) {
    const QStringList keys = {Key("name0"), Key("name1"), Key("name2"), Key("name3")};
    const auto fields = ParseQuery(request, keys);
    if (!fields)
        return reply->Error(Status::BadRequest);
    // All four names are checked before the first book is touched, so a bad name3 does not leave
    // the entries of name0 marked as announced with no answer to tell of them.
    for (const QString& key : keys)
        if (!IsGameName(fields->value(key)))
            return reply->Error(Status::BadRequest);
    // Asking marks entries as announced, so only a listed game server may ask.
    if (!m_stores.listings.IsListed(PeerIPv4(request)))
        return reply->Error(Status::Forbidden);
    QByteArray flags;
    for (const QString& key : keys) {
        const QString name = fields->value(key);
        // One digit per key, in key order: new entries for name1 alone give "0100". An
        // unregistered name gives 0 without its book being touched. A name sent twice can give 1
        // only the first time, since that look marks its entries.
        const bool fresh = m_stores.accounts.IsRegistered(name) && m_stores.guestbook.TakeUnreported(name);
        flags += fresh ? '1' : '0';
    }
    reply->Text(flags);
}

void CScripts::Version(const CHttpRequest& request, const ReplyPtr& reply) {
    if (!ParseQuery(request, {}))
        return reply->Error(Status::BadRequest);
    // The token goes out as configured, in Latin-1; a character outside that set would not survive
    // the conversion.
    reply->Text(m_config.versionToken.toLatin1());
}

} // namespace tavo::webservice
