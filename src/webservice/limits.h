// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counters that keep one address or one name from failing logins, registering or signing without end.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

namespace tavo::webservice {

class CDatabase;
class CMetrics;
struct Config;

class CLimits {
public:
    enum class Kind {
        LoginsPerName,
        LoginsPerAddress,
        RegistrationsPerAddress,
        EntriesPerAddress,
        EntriesPerBook
    };

    // Each kind counts within a window of its own; the maxima come from the settings.
    CLimits(CDatabase& db, const Config& config);

    void SetMaxima(const Config& config);
    // Refusals are counted there too.
    void SetMetrics(CMetrics* metrics) { m_metrics = metrics; }

    // Whether one more is allowed now. A refusal is logged once a minute per kind and subject.
    bool Allows(Kind kind, const QString& subject);
    // Counts one; a window that has passed starts again.
    void Count(Kind kind, const QString& subject);

    struct Entry {
        QString kind;
        QString subject;
        int count = 0;
        qint64 secondsLeft = 0;
    };
    // The counters whose windows have not passed.
    QList<Entry> List();
    // Forgets every counter of `subject` (an address or a name); gives how many there were.
    int Clear(const QString& subject);

private:
    CDatabase& m_db;
    int m_max[5];
    CMetrics* m_metrics = nullptr;
    QHash<QString, qint64> m_logged; // kind and subject: the last refusal logged
};

// `args` after "limits": "list" or "clear SUBJECT". Gives the exit code.
int RunLimitsCommand(const Config& config, const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tavo::webservice
