// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One GET request to the web service: the program's agent, TLS checks always on, no cache, a limit.
#pragma once

#include "online/endpoints.h"
#include "platform/settings.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QSslConfiguration>

#include <QPointer>

#include <functional>
#include <map>

namespace tavo::online {

class CFetcher : public QObject {
    Q_OBJECT
public:
    // ok false: the request could not be made or opened, or its time ran out. The answer is the
    // body as 8-bit text.
    using Answer = std::function<void(bool ok, const QByteArray& answer)>;

    // Names a request under way; 0 for one that was answered at once.
    using Ticket = quint64;

    explicit CFetcher(const CSettings& settings, QObject* parent = nullptr);
    // The service base, its authority and the time limit again, for the requests from now on.
    void Configure(const CSettings& settings);

    // A request under the service base address: `request` as BuildRequest() makes it. An answer
    // from the network comes from the event loop, never from inside the reply's own signal.
    Ticket FetchService(const std::string& request, Answer answer);
    // Any https address.
    Ticket FetchUrl(const QUrl& url, Answer answer);
    // Drops a request under way; its answer never comes.
    void Cancel(Ticket ticket);
    // Requests sent and not yet answered or cancelled.
    std::size_t Open() const { return m_open.size(); }
    bool HasServiceBase() const { return !m_base.isEmpty(); }
    int TimeoutMs() const { return m_timeoutMs; }

private:
    QNetworkAccessManager m_manager;
    QString m_base;
    int m_timeoutMs = 20000;
    QSslConfiguration m_tls;
    Ticket m_lastTicket = 0;
    std::map<Ticket, QPointer<QNetworkReply>> m_open;
};

} // namespace tavo::online
