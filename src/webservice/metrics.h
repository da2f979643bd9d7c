// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counters of what the service did, shown at /metrics in the Prometheus text format.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace tavo::webservice {

class CMetrics {
public:
    // A counter of `family` with the given labels (name, value pairs), created at its first count.
    void Count(const char* family, const QList<std::pair<const char*, QString>>& labels = {}, quint64 n = 1);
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
    QMap<QByteArray, QMap<QByteArray, quint64>> m_counters; // family, then the labelled series
    QList<Gauged> m_gauges;
};

} // namespace tavo::webservice
