// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A small HTTP/1.1 server that holds no more of a request than its limits allow: bounded heads and
// bodies, time limits for the TLS handshake and each request, caps on connections per address and in all,
// and bounds on the answers held for peers that do not take them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

namespace tavo::webservice {

class CLogTally;
class CMetrics;
class CTlsContext;

enum class Status : int {
    Ok = 200,
    SeeOther = 303,
    BadRequest = 400,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    RequestTimeout = 408,
    PayloadTooLarge = 413,
    UriTooLong = 414,
    UnprocessableEntity = 422,
    TooManyRequests = 429,
    RequestHeaderFieldsTooLarge = 431,
    InternalServerError = 500,
    NotImplemented = 501,
    ServiceUnavailable = 503,
    HttpVersionNotSupported = 505,
};

struct HttpLimits {
    qsizetype maxHeadBytes = 8192; // request line and headers
    qsizetype maxBodyBytes = 8192;
    int handshakeMs = 10000;
    int requestMs = 10000; // for a request's head, again for its body, and for the next request to begin
    int perAddress = 64;
    int total = 1024;
    // Answer bytes held for one connection, and for all, beyond which a connection that still holds
    // some reads no further request: a peer that pipelines and never reads costs no more.
    qint64 heldPerConnection = 16 * 1024;
    qint64 heldInAll = 8 * 1024 * 1024;
    // Connections from these begin with a PROXY protocol header naming the client; from nobody else.
    QList<QHostAddress> trustedProxies;
};

class CHttpRequest {
public:
    enum class Method { Get, Post, Other };

    Method method() const { return m_method; }
    // The target's path, decoded, and its query as sent, both as QUrl reads them.
    const QString& path() const { return m_path; }
    const QByteArray& query() const { return m_query; }
    QUrl url() const { return QUrl::fromEncoded(m_target, QUrl::StrictMode); }
    const QByteArray& body() const { return m_body; }
    const QHostAddress& remoteAddress() const { return m_peer; }
    // A header's value by its name in lower case; empty when missing. The values of a repeated
    // header are joined by ", ".
    QByteArray header(QByteArrayView lowerName) const;

private:
    friend class CHttpConnection;
    struct Field {
        qsizetype name = 0;
        qsizetype nameSize = 0;
        qsizetype value = 0;
        qsizetype valueSize = 0;
        qsizetype joined = -1; // in m_joined, for a repeated header
    };
    const Field* Find(QByteArrayView lowerName) const;

    Method m_method = Method::Other;
    QByteArray m_target;
    QString m_path;
    QByteArray m_query;
    QByteArray m_body;
    QHostAddress m_peer;
    QByteArray m_head; // the header lines, which m_fields point into
    QList<Field> m_fields;
    QList<QByteArray> m_joined;
};

// Whether `text` holds only characters a URL carries as they are: letters, digits and
// - . _ ~ ! $ & ' ( ) * + , ; = : @ / ?, nothing percent-encoded.
bool IsPlainUrlText(QByteArrayView text);

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

class CHttpConnection;

// The way back to the connection of one request; it may answer later, or find the connection gone.
class CHttpResponder {
public:
    CHttpResponder() = default;
    CHttpResponder(CHttpConnection* connection, quint64 serial);
    bool IsOpen() const;
    void Write(Status status, const HttpHeaders& headers, const QByteArray& body);

private:
    QPointer<CHttpConnection> m_connection;
    quint64 m_serial = 0;
};

// What the listeners of one service count together: connections per address and in all, and the
// answer bytes held for peers that have not taken them.
struct ConnectionTally {
    QHash<QHostAddress, int> perAddress;
    int total = 0;
    int awaitingHeaders = 0; // from trusted proxies, before their PROXY header
    qint64 held = 0;
    QHash<QHostAddress, qint64> refusalLogged; // once a minute per address, not per connection
};

class CHttpServer : public QTcpServer {
    Q_OBJECT
public:
    using Handler = std::function<void(const CHttpRequest&, CHttpResponder)>;

    // With `tls` every connection must complete its handshake first. `metrics` may be null. Servers
    // given one `tally` share their caps; without one a server counts alone.
    CHttpServer(const HttpLimits& limits, Handler handler, std::shared_ptr<CTlsContext> tls,
                CMetrics* metrics = nullptr, std::shared_ptr<ConnectionTally> tally = nullptr,
                QObject* parent = nullptr);
    ~CHttpServer() override;

    // This server's own connections.
    int ConnectionCount() const { return m_total; }
    // For connections accepted from now on; those open keep what they began with.
    void SetTls(std::shared_ptr<CTlsContext> tls) { m_tls = std::move(tls); }
    const std::shared_ptr<CTlsContext>& Tls() const { return m_tls; }
    // Timeouts and caps, also for the connections open.
    void SetLimits(const HttpLimits& limits) { m_limits = limits; }

    // Takes no further connection; each open one ends after the request it is in (an idle one at
    // once). Emits Drained when none is left.
    void Drain();

signals:
    void Drained();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class CHttpConnection;
    friend class CProxyReader;
    // Takes the connection for `peer`, within the caps.
    void Accept(qintptr descriptor, const QHostAddress& peer);
    void Release(const QHostAddress& peer);
    void HandshakeDone(bool resumed);
    void HandshakeFailed(const QString& reason, const QHostAddress& peer);
    void Dropped(const char* why, const QHostAddress& peer);

    // The Date header's text, made once a second.
    const QByteArray& Date();

    HttpLimits m_limits;
    Handler m_handler;
    std::shared_ptr<CTlsContext> m_tls;
    CMetrics* m_metrics;
    std::unique_ptr<CLogTally> m_failedHandshakes;
    std::unique_ptr<CLogTally> m_dropped;
    bool m_draining = false;
    std::shared_ptr<ConnectionTally> m_tally;
    int m_total = 0; // of this server
    qint64 m_dateSecond = -1;
    QByteArray m_date;
};

} // namespace tavo::webservice
