// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Counters that keep one address or one name from failing logins, registering, signing or earning points
// without end, and the addresses each name logged in from lately.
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
        EntriesPerBook,
        LoginsPerNameAndAddress,
        CapturesPerNameAndServer,
        PointsPerNameAndServer,
    };

    // Each kind counts within a window of its own; the maxima come from the settings.
    CLimits(CDatabase& db, const Config& config);

    void SetMaxima(const Config& config);
    // Refusals are counted there too.
    void SetMetrics(CMetrics* metrics) { m_metrics = metrics; }

    // The subject of a kind that counts per name and address: the name in lower case, "@", the address.
    static QString Pair(const QString& name, const QString& address);

    // Whether one more is allowed now. A refusal is logged once a minute per kind and subject.
    bool Allows(Kind kind, const QString& subject);
    // Counts one; a window that has passed starts again.
    void Count(Kind kind, const QString& subject);
    // Check and count in one statement, so that no interleaving of requests, nor of instances on one
    // database, takes more than the limit: true when `amount` more fits and is counted, false (counting
    // nothing) when it does not or the database fails. A refusal is logged as with Allows.
    bool Take(Kind kind, const QString& subject, int amount = 1);
    // The window `kind` counts in now: its name in the table, the start at or before which a count has
    // passed, and its maximum; for a statement that takes several at once.
    struct Window {
        QString kind;
        qint64 since = 0;
        int max = 0;
    };
    Window WindowOf(Kind kind) const;
    // A refusal of such a statement, logged and counted as Take's are.
    void LogRefusal(Kind kind, const QString& subject);
    // Gives back what Take counted for something that turned out not to count (a login that succeeded).
    void GiveBack(Kind kind, const QString& subject, int amount = 1);

    // A name's successful login from an address, remembered for thirty days.
    void NoteLogin(const QString& name, const QString& address);
    bool LoggedInLatelyFrom(const QString& name, const QString& address);

    struct Entry {
        QString kind;
        QString subject;
        int count = 0;
        qint64 secondsLeft = 0;
    };
    // The counters whose windows have not passed.
    QList<Entry> List();
    // Forgets every counter of `subject` (an address or a name), also those of it paired with another;
    // gives how many there were.
    int Clear(const QString& subject);

private:
    CDatabase& m_db;

    int m_max[8];
    CMetrics* m_metrics = nullptr;
    QHash<QString, qint64> m_logged; // kind and subject: the last refusal logged
};

// `args` after "limits": "list" or "clear SUBJECT". Gives the exit code.
int RunLimitsCommand(const Config& config, const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tavo::webservice
