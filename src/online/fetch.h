// One GET request to the web service: the program's agent, TLS checks always on, no cache, a limit.
#pragma once

#include "online/endpoints.h"
#include "platform/settings.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>

#include <functional>

namespace tavo::online {

class CFetcher : public QObject {
    Q_OBJECT
public:
    // ok false: the request could not be made or opened, or its time ran out. The answer is the
    // body as 8-bit text.
    using Answer = std::function<void(bool ok, const QByteArray& answer)>;

    explicit CFetcher(const CSettings& settings, QObject* parent = nullptr);

    // A request under the service base address: `request` as BuildRequest() makes it.
    void FetchService(const std::string& request, Answer answer);
    // Any https address.
    void FetchUrl(const QUrl& url, Answer answer);
    bool HasServiceBase() const { return !m_base.isEmpty(); }
    int TimeoutMs() const { return m_timeoutMs; }

private:
    QNetworkAccessManager m_manager;
    QString m_base;
    int m_timeoutMs = 20000;
    QSslConfiguration m_tls;
};

} // namespace tavo::online
