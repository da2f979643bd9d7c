// Requests to the web service on QNetworkAccessManager.
#include "online/fetch.h"

#include "online/servicecontract.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>

namespace tavo::online {

CFetcher::CFetcher(const CSettings& settings, QObject* parent)
    : QObject(parent), m_base(settings.Value(setting::kServiceBase)),
      m_tls(QSslConfiguration::defaultConfiguration()) {
    bool numeric = false;
    const int timeout = settings.Value(setting::kRequestTimeoutMs).toInt(&numeric);
    if (numeric && timeout > 0)
        m_timeoutMs = timeout;
    // A self-hosted service's authority is trusted besides the system's ones; checks stay on.
    const QString authority = settings.Value(setting::kCaCertificate);
    if (!authority.isEmpty()) {
        QList<QSslCertificate> cas = m_tls.caCertificates();
        cas += QSslCertificate::fromPath(authority, QSsl::Pem);
        m_tls.setCaCertificates(cas);
    }
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_manager.setCache(nullptr);
    m_manager.setAutoDeleteReplies(true);
}

void CFetcher::FetchService(const std::string& request, Answer answer) {
    if (m_base.isEmpty()) {
        answer(false, {});
        return;
    }
    FetchUrl(QUrl(m_base + QString::fromLatin1(request)), std::move(answer));
}

void CFetcher::FetchUrl(const QUrl& url, Answer answer) {
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        answer(false, {});
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(
        QNetworkRequest::UserAgentHeader,
        QByteArray(service::kClientId.data(), static_cast<qsizetype>(service::kClientId.size())));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(m_timeoutMs);
    request.setSslConfiguration(m_tls);
    QNetworkReply* reply = m_manager.get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, answer] {
        // An answer with an HTTP error status is still an answer; only a failed connection,
        // a refused certificate or a lapsed time limit is no answer at all.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        answer(answered, answered ? reply->readAll() : QByteArray());
    });
}

} // namespace tavo::online
