// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the listeners and sending each request to its script or page.
#include "webservice/service.h"

#include "online/servicecontract.h"
#include "webservice/forms.h"
#include "webservice/handlers.h"
#include "webservice/log.h"
#include "webservice/reachability.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <QThread>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace tavo::webservice {

namespace {

constexpr int kHashThreads = 4;

using Handler = std::function<void(const CHttpRequest&, const ReplyPtr&)>;

struct Route {
    QString name;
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
        .arg(QLatin1String(method), request.url().path(), request.remoteAddress().toString());
}

void Dispatch(const QString& basePath, const QList<Route>& routes, const CHttpRequest& request,
              CHttpResponder responder) {
    auto reply = std::make_shared<CReply>(std::move(responder), Describe(request));
    const QString path = request.url().path();
    if (request.url().query(QUrl::FullyEncoded).size() > kMaxQueryBytes)
        return reply->Error(Status::UriTooLong);
    const bool isGet = request.method() == CHttpRequest::Method::Get;
    const bool isPost = request.method() == CHttpRequest::Method::Post;
    if (isPost && request.body().size() > kMaxFormBytes)
        return reply->Error(Status::PayloadTooLarge);
    if (path.startsWith(basePath)) {
        const QString name = path.mid(basePath.size());
        for (const Route& route : routes) {
            if (route.name != name)
                continue;
            if (!isGet && !(isPost && route.acceptsPost))
                return reply->NotAllowed(route.acceptsPost ? "GET, POST" : "GET");
            return route.handler(request, reply);
        }
    }
    reply->Error(Status::NotFound);
}

HttpLimits Limits(const Config& config) {
    HttpLimits limits;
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
    if ((info.st_mode & (S_IRWXO | S_IWGRP)) == 0)
        return true;
    *error = QStringLiteral("the key %1 may be read or changed by other users (mode %2); chmod 600 it")
                 .arg(file)
                 .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return false;
}

std::optional<QSslConfiguration> LoadTls(const Config& config, QString* error) {
    if (!KeyIsPrivate(config.keyFile, error))
        return std::nullopt;
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(config.certificateFile, QSsl::Pem);
    QFile keyFile(config.keyFile);
    if (chain.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read certificate %1 or key %2")
                     .arg(config.certificateFile, config.keyFile);
        return std::nullopt;
    }
    const QByteArray pem = keyFile.readAll();
    QSslKey key(pem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (key.isNull()) {
        *error = QStringLiteral("the key %1 is neither an RSA nor an EC key in PEM form").arg(config.keyFile);
        return std::nullopt;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    return tls;
}

} // namespace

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
    const Stores stores{m_accounts, m_listings, m_guestbook, m_limits, m_db};
    m_scripts = std::make_unique<CScripts>(stores, m_config, *m_probe, m_pool);
    m_forms = std::make_unique<CForms>(stores, m_config, m_pool);
}

CService::~CService() {
    m_pool.waitForDone();
}

bool CService::Start(QString* error) {
    if (m_config.databaseFile.isEmpty()) {
        *error = QStringLiteral("no database file configured");
        return false;
    }
    if (!m_db.Open(m_config.databaseFile, error, m_config.databasePasswordFile))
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
    return StartHttps(error) && StartHttp(error);
}

bool CService::StartHttps(QString* error) {
    const auto tls = LoadTls(m_config, error);
    if (!tls)
        return false;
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
    };
    m_https = std::make_unique<CHttpServer>(
        Limits(m_config),
        [base = m_config.basePath, routes](const CHttpRequest& request, CHttpResponder responder) {
            Dispatch(base, routes, request, std::move(responder));
        },
        *tls, m_tally);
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
    };
    m_http = std::make_unique<CHttpServer>(
        Limits(m_config),
        [base = m_config.basePath, routes](const CHttpRequest& request, CHttpResponder responder) {
            Dispatch(base, routes, request, std::move(responder));
        },
        std::nullopt, m_tally);
    if (!m_http->listen(QHostAddress(m_config.listenAddress), static_cast<quint16>(m_config.httpPort))) {
        *error =
            QStringLiteral("cannot listen on %1 port %2").arg(m_config.listenAddress).arg(m_config.httpPort);
        return false;
    }
    m_httpPort = m_http->serverPort();
    qCInfo(lcService).noquote() << "HTTP (guestbook page only) on" << m_config.listenAddress << m_httpPort;
    return true;
}

} // namespace tavo::webservice
