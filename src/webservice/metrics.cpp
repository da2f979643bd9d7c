// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The counters and their text form.
#include "webservice/metrics.h"

namespace tavo::webservice {

namespace {

// Render walks this table and looks each family up in m_counters, so a family counted under a name
// that has no row here never reaches the page. The name has to match the string given to Count
// exactly.
struct Help {
    const char* family;
    const char* text;
};

// Every counter family the service counts, so that the page explains each.
constexpr Help kHelp[] = {
    {"tavo_requests_total", "Requests answered, by route and status."},
    {"tavo_limit_refusals_total", "Requests or connections refused by a limit, by limit."},
    {"tavo_logins_total", "Logins at authuser.php, by result."},
    {"tavo_points_reports_total", "Points reports, by result and the reason of a refusal."},
    {"tavo_points_awarded_total", "Points added to players."},
    {"tavo_tls_handshake_failures_total", "TLS handshakes that failed or ran out of time."},
    {"tavo_tls_handshakes_total", "TLS handshakes completed, by whether the session was resumed."},
    {"tavo_reloads_total", "Reloads on SIGHUP, by result."},
};

// Works on the UTF-8 bytes of a label's value. A backslash or quote gets a backslash before it, so
// the quotes around the value stay paired; a line feed becomes the two characters \n, since a real
// one would end the sample's line.
QByteArray Escaped(const QString& value) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

// The result is both the key in m_counters and the text Render prints, for example
// tavo_requests_total{route="register",status="200"}. Labels keep the order given, so the same
// labels in another order name a different series.
QByteArray CMetrics::Series(const char* family, const QList<std::pair<const char*, QString>>& labels) {
    QByteArray series = family;
    if (labels.isEmpty())
        return series;
    series += '{';
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (i > 0)
            series += ',';
        series += labels[i].first;
        series += "=\"" + Escaped(labels[i].second) + '"';
    }
    return series + '}';
}

void CMetrics::Count(const char* family, const QList<std::pair<const char*, QString>>& labels, quint64 n) {
    m_counters[family][Series(family, labels)] += n;
}

void CMetrics::CountRequest(const QString& route, int status) {
    // A reference to the slot in m_requests, null on first use and filled below. Later calls for
    // the same route and status add through the pointer without building the series text again.
    // Entries of m_counters must not be erased while these pointers are kept.
    quint64*& counter = m_requests[{route, status}];
    if (!counter) {
        const char* family = "tavo_requests_total";
        counter =
            &m_counters[family][Series(family, {{"route", route}, {"status", QString::number(status)}})];
    }
    ++*counter;
}

quint64 CMetrics::Value(const char* family, const QList<std::pair<const char*, QString>>& labels) const {
    // Looks up with find, not [], so asking for a series never creates it; one not yet counted
    // reads as 0.
    const auto series = m_counters.find(family);
    if (series == m_counters.end())
        return 0;
    const auto value = series->second.find(Series(family, labels));
    return value == series->second.end() ? 0 : value->second;
}

void CMetrics::Gauge(const char* family, const char* help, std::function<double()> read, bool counter) {
    // The function is kept and called anew by each Render, so what it refers to must live at least
    // that long.
    m_gauges.append({family, help, std::move(read), counter});
}

QByteArray CMetrics::Render() const {
    QByteArray page;
    for (const Help& help : kHelp) {
        page += "# HELP " + QByteArray(help.family) + ' ' + help.text + '\n';
        page += "# TYPE " + QByteArray(help.family) + " counter\n";
        const auto family = m_counters.find(help.family);
        if (family == m_counters.end())
            continue; // a labelled series appears with its first count
        for (const auto& [series, value] : family->second)
            page += series + ' ' + QByteArray::number(value) + '\n';
    }
    for (const Gauged& gauge : m_gauges) {
        page += "# HELP " + gauge.family + ' ' + gauge.help + '\n';
        page += "# TYPE " + gauge.family + (gauge.counter ? " counter\n" : " gauge\n");
        // With 15 significant digits 1234567 is printed in full; the default of 6 would give
        // 1.23457e+06.
        page += gauge.family + ' ' + QByteArray::number(gauge.read(), 'g', 15) + '\n';
    }
    return page;
}

} // namespace tavo::webservice
