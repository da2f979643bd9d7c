// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Requests to the web service on QNetworkAccessManager.
#include "online/fetch.h"

#include "online/servicecontract.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>

namespace tavo::online {

CFetcher::CFetcher(const CSettings& settings, QObject* parent) : QObject(parent) {
    Configure(settings);
    m_manager.setCache(nullptr);
    m_manager.setAutoDeleteReplies(true);
}

void CFetcher::Configure(const CSettings& settings) {
    m_base = settings.Value(setting::kServiceBase);
    bool numeric = false;
    const int timeout = settings.Value(setting::kRequestTimeoutMs).toInt(&numeric);
    m_timeoutMs = numeric && timeout > 0 ? timeout : 20000;
    // A self-hosted service's authority is trusted besides the system's ones; checks stay on.
    m_tls = QSslConfiguration::defaultConfiguration();
    const QString authority = settings.Value(setting::kCaCertificate);
    if (!authority.isEmpty()) {
        QList<QSslCertificate> cas = m_tls.caCertificates();
        cas += QSslCertificate::fromPath(authority, QSsl::Pem);
        m_tls.setCaCertificates(cas);
    }
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // A connection made under the old authority must not be reused for the new one.
    m_manager.clearConnectionCache();
}

CFetcher::Ticket CFetcher::FetchService(const std::string& request, Answer answer) {
    if (m_base.isEmpty()) {
        answer(false, {});
        return 0;
    }
    return FetchUrl(QUrl(m_base + QString::fromLatin1(request)), std::move(answer));
}

CFetcher::Ticket CFetcher::FetchUrl(const QUrl& url, Answer answer) {
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        answer(false, {});
        return 0;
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
    const Ticket ticket = ++m_lastTicket;
    m_open.emplace(ticket, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, ticket, answer] {
        // An answer with an HTTP error status is still an answer; a failed connection, a refused
        // certificate, a lapsed time limit or a server error (5xx: the service could not answer,
        // its database failed) is none at all.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool answered = status.isValid() && status.toInt() < 500;
        const QByteArray body = answered ? reply->readAll() : QByteArray();
        // An answer may open a modal box; its nested loop must not run inside the reply's signal,
        // while the network stack still holds the reply that the loop may delete.
        QMetaObject::invokeMethod(
            this,
            [this, ticket, answer, answered, body] {
                if (m_open.erase(ticket) != 0)
                    answer(answered, body);
            },
            Qt::QueuedConnection);
    });
    return ticket;
}

void CFetcher::Cancel(Ticket ticket) {
    const auto open = m_open.find(ticket);
    if (open == m_open.end())
        return;
    const QPointer<QNetworkReply> reply = open->second;
    m_open.erase(open);
    if (reply) {
        reply->disconnect(this);
        reply->abort();
    }
}

} // namespace tavo::online
