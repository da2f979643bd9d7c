// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the listeners and sending each request to its script or page.
#include "webservice/service.h"

#include "online/servicecontract.h"
#include "webservice/forms.h"
#include "webservice/handlers.h"
#include "webservice/log.h"
#include "webservice/reachability.h"

#include "webservice/httpserver.h"
#include "webservice/tls.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace tavo::webservice {

namespace {

// Upper bound of the pool, which gets half the cores: 2 cores give 1 thread, 6 give 3, 16 are cut
// to 4. A single core would give 0 and is raised to 1.
constexpr int kHashThreads = 4;

using Handler = std::function<void(const CHttpRequest&, const ReplyPtr&)>;

struct Route {
    QString name; // below the base path; one beginning with "/" is at the root
    bool acceptsPost;
    Handler handler;
};

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString Describe(const CHttpRequest& request) {
    const char* method = request.method() == CHttpRequest::Method::Post  ? "POST"
                         : request.method() == CHttpRequest::Method::Get ? "GET"
                                                                         : "other method";
    // The path only: queries carry passwords and tokens.
    return QStringLiteral("%1 %2 from %3")
        .arg(QLatin1String(method), request.path(), request.remoteAddress().toString());
}

const Route* Find(const QString& basePath, const QList<Route>& routes, const QString& path) {
    for (const Route& route : routes) {
        const bool atRoot = route.name.startsWith(QLatin1Char('/'));
        if (atRoot ? path == route.name
                   : path.size() == basePath.size() + route.name.size() && path.startsWith(basePath) &&
                         path.endsWith(route.name))
            return &route;
    }
    return nullptr;
}

void Dispatch(const QString& basePath, const QList<Route>& routes, const CHttpRequest& request,
              CHttpResponder responder, ReplyContext context) {
    const QString path = request.path();
    const Route* route = Find(basePath, routes, path);
    context.route = !route                  ? QStringLiteral("other")
                    : route->name.isEmpty() ? QStringLiteral("index")
                                            : route->name;
    context.language = PageLanguageFor(request.header("accept-language"));
    auto reply = std::make_shared<CReply>(std::move(responder), Describe(request), std::move(context));
    if (request.query().size() > kMaxQueryBytes)
        return reply->Error(Status::UriTooLong);
    const bool isGet = request.method() == CHttpRequest::Method::Get;
    const bool isPost = request.method() == CHttpRequest::Method::Post;
    if (isPost && request.body().size() > kMaxFormBytes)
        return reply->Error(Status::PayloadTooLarge);
    if (!route)
        return reply->Error(Status::NotFound);
    if (!isGet && !(isPost && route->acceptsPost))
        return reply->NotAllowed(route->acceptsPost ? "GET, POST" : "GET");
    route->handler(request, reply);
}

HttpLimits Limits(const Config& config) {
    HttpLimits limits;
    // The same limit that Dispatch and ParseForm apply, so the three agree on the largest body.
    limits.maxBodyBytes = kMaxFormBytes;
    limits.handshakeMs = config.handshakeTimeoutMs;
    limits.requestMs = config.requestTimeoutMs;
    limits.perAddress = config.maxConnectionsPerAddress;
    limits.total = config.maxConnections;
    limits.trustedProxies = config.trustedProxyList;
    return limits;
}

// Whoever reads the key can pose as the service. Group reading is left to the ssl-cert convention.
bool KeyIsPrivate(const QString& file, QString* error) {
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return true; // reading it fails below, with its own message
    // The mask is 027: everything for others, writing for the group. Mode 640 passes; 644 fails on
    // reading by others, 660 on writing by the group.
    if ((info.st_mode & (S_IRWXO | S_IWGRP)) == 0)
        return true;
    *error = QStringLiteral("the key %1 may be read or changed by other users (mode %2); chmod 600 it")
                 .arg(file)
                 .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return false;
}

std::shared_ptr<CTlsContext> LoadTls(const Config& config, QString* error, const CTlsContext* previous) {
    if (!KeyIsPrivate(config.keyFile, error))
        return nullptr;
    return CTlsContext::Load(config.certificateFile, config.keyFile, error, previous);
}

// Files the service holds beside its connections: the database and its log files, the log, the
// listeners, reachability probes, the hashing threads' and Qt's own.
constexpr rlim_t kFilesBesideConnections = 128;

} // namespace

bool CheckFileLimit(int maxConnections, QString* error) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true;
    const rlim_t needed = static_cast<rlim_t>(maxConnections) + kFilesBesideConnections;
    if (limit.rlim_cur >= needed)
        return true;
    // The soft limit may be raised up to the hard one without privileges.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= needed) {
        limit.rlim_cur = needed;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return true;
    }
    *error = QStringLiteral("max_connections=%1 needs %2 open files, but the limit is %3: raise it "
                            "(LimitNOFILE= in the unit) or lower max_connections")
                 .arg(maxConnections)
                 .arg(needed)
                 .arg(limit.rlim_max);
    return false;
}

std::optional<QString> CheckSetup(const Config& config) {
    QString error;
    if (!LoadTls(config, &error, nullptr) || !CheckFileLimit(config.maxConnections, &error))
        return error;
    if (config.databaseFile.isEmpty())
        return QStringLiteral("no database file configured");
    return std::nullopt;
}

CService::CService(Config config, std::unique_ptr<IReachabilityProbe> probe, QObject* parent)
    : QObject(parent), m_config(std::move(config)),
      m_accounts(m_db, m_config.pbkdf2Iterations, m_config.tokenHours),
      m_listings(m_db, m_config.listingHours), m_guestbook(m_db), m_limits(m_db, m_config),
      m_probe(std::move(probe)), m_tally(std::make_shared<ConnectionTally>()) {
    if (!m_probe)
        m_probe = std::make_unique<CTcpReachabilityProbe>(static_cast<quint16>(m_config.probePort),
                                                          m_config.probeTimeoutMs);
    // Hashes run here, a few at a time, so that a burst of logins leaves cores and the main loop free.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, kHashThreads));
    const Stores stores{m_accounts, m_listings, m_guestbook, m_limits, m_metrics, m_db};
    m_scripts = std::make_unique<CScripts>(stores, m_config, *m_probe, m_pool);
    m_forms = std::make_unique<CForms>(stores, m_config, m_pool);
    m_limits.SetMetrics(&m_metrics);
    AddGauges();
    connect(&m_listingChecks, &QTimer::timeout, this, &CService::CheckListings);
}

void CService::CheckListings() {
    constexpr qsizetype kChecksAtOnce = 64;
    const qint64 quiet = QDateTime::currentSecsSinceEpoch() - m_config.listingCheckMinutes * 60;
    for (const CListings::Listed& listing :
         m_listings.NotRenewedSince(quiet, kChecksAtOnce - m_checksUnderWay)) {
        ++m_checksUnderWay;
        const QPointer<CService> self(this);
        m_probe->Probe(QHostAddress(listing.ip), [this, self, listing](bool reachable) {
            if (!self)
                return;
            --m_checksUnderWay;
            if (reachable)
                m_listings.Renew(listing.ip, listing.listed);
        });
    }
}

void CService::AddGauges() {
    m_metrics.Gauge(
        "tavo_storage_errors_total", "Database statements that failed.",
        [this] {
            return static_cast<double>(m_db.Failures() + (m_scripts ? m_scripts->StorageFailures() : 0));
        },
        true);
    m_metrics.Gauge("tavo_open_connections", "Connections open on both listeners.", [this] {
        return static_cast<double>((m_https ? m_https->ConnectionCount() : 0) +
                                   (m_http ? m_http->ConnectionCount() : 0));
    });
    m_metrics.Gauge("tavo_hashing_queue", "Logins and registrations waiting for or in their hash.", [this] {
        return static_cast<double>(m_scripts->PendingLogins() + m_forms->PendingRegistrations());
    });
    m_metrics.Gauge("tavo_listed_servers", "Servers in the public list.",
                    [this] { return static_cast<double>(m_listings.Count()); });
}

// 200 only while the database answers, so that a load balancer sends nobody to an instance without it.
void CService::Healthz(const CHttpRequest& request, const ReplyPtr& reply) {
    if (!ParseQuery(request, {}))
        return reply->Error(Status::BadRequest);
    if (!m_db.Answers())
        return reply->Text("database unavailable\n", Status::ServiceUnavailable);
    reply->Text("ok\n");
}

void CService::MetricsPage(const CHttpRequest& request, const ReplyPtr& reply) {
    if (!ParseQuery(request, {}))
        return reply->Error(Status::BadRequest);
    if (!m_config.metricsAddressList.contains(request.remoteAddress()))
        return reply->Error(Status::Forbidden);
    reply->Text(m_metrics.Render());
}

CService::~CService() {
    // The body of a destructor runs before the members are destroyed, so jobs still in the pool
    // end while the objects they may use exist.
    m_pool.waitForDone();
}

CFileLock::~CFileLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFileLock::Take(const QString& file) {
    m_fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

// Two processes on one file would each keep a server list of their own; the second is refused.
bool CService::LockDatabase(QString* error) {
    if (m_config.databaseFile.contains(QLatin1String("://")))
        return true; // PostgreSQL: any number share it
    if (!m_lock.Take(m_config.databaseFile)) {
        *error = QStringLiteral("database %1 is in use by another tavo-webservice; run one per SQLite file "
                                "(or share a PostgreSQL database)")
                     .arg(m_config.databaseFile);
        return false;
    }
    return true;
}

bool CService::Start(QString* error) {
    if (m_config.databaseFile.isEmpty()) {
        *error = QStringLiteral("no database file configured");
        return false;
    }
    if (!CheckFileLimit(m_config.maxConnections, error))
        return false;
    if (!LockDatabase(error) || !m_db.Open(m_config.databaseFile, error, m_config.databasePasswordFile))
        return false;
    m_tls = LoadTls(m_config, error, nullptr);
    if (!m_tls)
        return false;
    m_db.CheckpointInBackground();
    if (m_db.IsShared()) {
        const QByteArray secret = m_db.Secret(QStringLiteral("form tokens"), m_forms->FormSecret());
        if (secret.size() < 32) {
            *error = QStringLiteral("cannot read the key of the forms' tokens from the database");
            return false;
        }
        m_forms->ShareWithInstances(secret);
    }
    if (!m_listings.Load()) {
        *error = QStringLiteral("cannot read the listings of %1").arg(m_config.databaseFile);
        return false;
    }
    if (m_config.listingCheckMinutes > 0)
        m_listingChecks.start(std::max(1, m_config.listingCheckMinutes * 60000 / 4));
    return StartHttps(error) && StartHttp(error);
}

bool CService::StartHttps(QString* error) {
    using namespace std::placeholders;
    CScripts* s = m_scripts.get();
    CForms* f = m_forms.get();
    const QList<Route> routes = {
        {Name(service::kAuthUser), false, std::bind(&CScripts::AuthUser, s, _1, _2)},
        {Name(service::kAuthClient), false, std::bind(&CScripts::AuthClient, s, _1, _2)},
        {Name(service::kServerList), false, std::bind(&CScripts::ServerList, s, _1, _2)},
        {Name(service::kPoints), false, std::bind(&CScripts::Points, s, _1, _2)},
        {Name(service::kGuestbookCheck), false, std::bind(&CScripts::GuestbookCheck, s, _1, _2)},
        {Name(service::kVersion), false, std::bind(&CScripts::Version, s, _1, _2)},
        {Name(service::kGuestbookPage), true, std::bind(&CForms::Guestbook, f, _1, _2)},
        {QStringLiteral("register"), true, std::bind(&CForms::Registration, f, _1, _2)},
        {QStringLiteral("register.html"), true, std::bind(&CForms::Registration, f, _1, _2)},
        {QString(), false, std::bind(&CForms::Index, f, _1, _2)},
        {QStringLiteral("servers"), false, std::bind(&CForms::Servers, f, _1, _2)},
        {QStringLiteral("/healthz"), false, std::bind(&CService::Healthz, this, _1, _2)},
        {QStringLiteral("/metrics"), false, std::bind(&CService::MetricsPage, this, _1, _2)},
    };
    m_https = std::make_unique<CHttpServer>(
        Limits(m_config),
        [this, base = m_config.basePath, routes](const CHttpRequest& request, CHttpResponder responder) {
            Dispatch(base, routes, request, std::move(responder), {{}, &m_metrics, &m_db});
        },
        m_tls, &m_metrics, m_tally);
    m_https->setListenBacklogSize(m_config.listenBacklog);
    if (!m_https->listen(QHostAddress(m_config.listenAddress), static_cast<quint16>(m_config.httpsPort))) {
        *error =
            QStringLiteral("cannot listen on %1 port %2").arg(m_config.listenAddress).arg(m_config.httpsPort);
        return false;
    }
    m_httpsPort = m_https->serverPort();
    qCInfo(lcService).noquote() << "HTTPS on" << m_config.listenAddress << m_httpsPort;
    return true;
}

bool CService::StartHttp(QString* error) {
    if (m_config.httpPort < 0)
        return true;
    using namespace std::placeholders;
    const QList<Route> routes = {
        {Name(service::kGuestbookPage), true, std::bind(&CForms::Guestbook, m_forms.get(), _1, _2)},
        {QStringLiteral("/healthz"), false, std::bind(&CService::Healthz, this, _1, _2)},
    };
    m_http = std::make_unique<CHttpServer>(
        Limits(m_config),
        [this, base = m_config.basePath, routes](const CHttpRequest& request, CHttpResponder responder) {
            Dispatch(base, routes, request, std::move(responder), {{}, &m_metrics, &m_db});
        },
        nullptr, &m_metrics, m_tally);
    m_http->setListenBacklogSize(m_config.listenBacklog);
    if (!m_http->listen(QHostAddress(m_config.listenAddress), static_cast<quint16>(m_config.httpPort))) {
        *error =
            QStringLiteral("cannot listen on %1 port %2").arg(m_config.listenAddress).arg(m_config.httpPort);
        return false;
    }
    m_httpPort = m_http->serverPort();
    qCInfo(lcService).noquote() << "HTTP (guestbook page only) on" << m_config.listenAddress << m_httpPort;
    return true;
}

bool CService::Reload(const Config& loaded, QString* error) {
    // A certificate or key that does not load leaves the running one in place.
    auto tls = LoadTls(loaded, error, m_tls.get());
    if (!tls)
        return false;
    for (const QString& key : NeedRestart(m_config, loaded))
        qCWarning(lcService).noquote() << key << "changed; it takes effect at the next start";
    Config next = loaded;
    // What the listeners and the database were opened with stays.
    for (QString Config::*kept : {&Config::listenAddress, &Config::databaseFile,
                                  &Config::databasePasswordFile, &Config::basePath, &Config::logFile})
        next.*kept = m_config.*kept;
    for (int Config::*kept :
         {&Config::httpsPort, &Config::httpPort, &Config::listenBacklog, &Config::probePort})
        next.*kept = m_config.*kept;
    m_config = next; // the handlers read it where it is
    m_tls = tls;
    m_accounts.SetPolicy(m_config.pbkdf2Iterations, m_config.tokenHours);
    m_listings.SetLifetime(m_config.listingHours);
    m_limits.SetMaxima(m_config);
    m_probe->SetTimeout(m_config.probeTimeoutMs);
    if (m_config.listingCheckMinutes > 0)
        m_listingChecks.start(std::max(1, m_config.listingCheckMinutes * 60000 / 4));
    else
        m_listingChecks.stop();
    for (CHttpServer* server : {m_https.get(), m_http.get()})
        if (server)
            server->SetLimits(Limits(m_config));
    if (m_https)
        m_https->SetTls(m_tls);
    m_metrics.Count("tavo_reloads_total", {{"result", QStringLiteral("done")}});
    return true;
}

void CService::Stop(std::function<void()> done) {
    auto finished = std::make_shared<bool>(false);
    auto left = std::make_shared<int>(0);
    const auto finish = [finished, done] {
        if (*finished)
            return;
        *finished = true;
        done();
    };
    for (CHttpServer* server : {m_https.get(), m_http.get()}) {
        if (!server)
            continue;
        ++*left;
        connect(server, &CHttpServer::Drained, this, [left, finish] {
            if (--*left == 0)
                finish();
        });
        server->Drain();
    }
    if (*left == 0)
        return finish();
    // Requests still in flight then are cut: the bound is the operator's.
    QTimer::singleShot(m_config.stopTimeoutMs, this, finish);
}

int CService::OpenConnections() const {
    return (m_https ? m_https->ConnectionCount() : 0) + (m_http ? m_http->ConnectionCount() : 0);
}

} // namespace tavo::webservice
