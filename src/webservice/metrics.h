// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counters of what the service did, shown at /metrics in the Prometheus text format.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <utility>

namespace tavo::webservice {

class CMetrics {
public:
    // A counter of `family` with the given labels (name, value pairs), created at its first count.
    void Count(const char* family, const QList<std::pair<const char*, QString>>& labels = {}, quint64 n = 1);
    // Counts a request answered on `route` with `status`: the commonest count, its series made once.
    void CountRequest(const QString& route, int status);
    quint64 Value(const char* family, const QList<std::pair<const char*, QString>>& labels = {}) const;
    // A value read when the page is made, such as the connections open now; with `counter` one
    // that only grows and is kept elsewhere.
    void Gauge(const char* family, const char* help, std::function<double()> read, bool counter = false);

    // The whole page: HELP and TYPE lines, then every sample of each family.
    QByteArray Render() const;

private:
    struct Gauged {
        QByteArray family;
        QByteArray help;
        std::function<double()> read;
        bool counter = false;
    };
    static QByteArray Series(const char* family, const QList<std::pair<const char*, QString>>& labels);
    // Family, then the labelled series; std::map, whose values stay where they are as others are added.
    std::map<QByteArray, std::map<QByteArray, quint64>> m_counters;
    QHash<std::pair<QString, int>, quint64*> m_requests; // the series of tavo_requests_total by route, status
    QList<Gauged> m_gauges;
};

} // namespace tavo::webservice
