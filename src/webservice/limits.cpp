// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The limits table: one row per kind and subject with its window's start and count; the logins table.
#include "webservice/limits.h"

#include "webservice/config.h"
#include "webservice/database.h"
#include "webservice/log.h"
#include "webservice/metrics.h"

#include <QDateTime>
#include <QHostAddress>
#include <QTextStream>

namespace tavo::webservice {

namespace {

// The name doubles as the value of the kind column and as the metric's label, so rows stored under
// an old text no longer match once it is changed.
struct KindInfo {
    const char* name;
    qint64 windowSeconds;
};

// Indexed by the numeric value of CLimits::Kind, as is m_max; the enum, this table and SetMaxima
// must keep the same order.
constexpr KindInfo kKinds[] = {
    {"failed logins per name", 600},       {"failed logins per address", 600},
    {"registrations per address", 3600},   {"entries per address", 3600},
    {"entries per book", 86400},           {"failed logins per name and address", 600},
    {"captures per name and server", 600}, {"points per name and server", 3600},
};

constexpr qint64 kLoginsKeptSeconds = 30 * 86400;

const KindInfo& Info(CLimits::Kind kind) {
    return kKinds[static_cast<int>(kind)];
}

qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

QString KindName(CLimits::Kind kind) {
    return QString::fromLatin1(Info(kind).name);
}

} // namespace

CLimits::CLimits(CDatabase& db, const Config& config) : m_db(db) {
    SetMaxima(config);
}

// Each index is the position of the same limit in kKinds. Counts stay in the database, so after a
// change the next check holds the existing count against the new maximum.
void CLimits::SetMaxima(const Config& config) {
    m_max[0] = config.maxFailedLoginsPerName;
    m_max[1] = config.maxFailedLoginsPerAddress;
    m_max[2] = config.maxRegistrationsPerAddress;
    m_max[3] = config.maxEntriesPerAddress;
    m_max[4] = config.maxEntriesPerBook;
    m_max[5] = config.maxFailedLoginsPerNameAndAddress;
    m_max[6] = config.maxCapturesPerNameAndServer;
    m_max[7] = config.maxPointsPerNameAndServer;
}

// The name is folded to lower case but the address is kept as given. Clear relies on this form to
// find the pairs of a name or of an address.
QString CLimits::Pair(const QString& name, const QString& address) {
    return name.toLower() + QLatin1Char('@') + address;
}

// Reads without counting, so the caller records the event with Count; Take does both in one
// statement. With a maximum of 5, a stored count of 4 is let through and 5 is refused.
bool CLimits::Allows(Kind kind, const QString& subject) {
    auto result =
        m_db.Run(QStringLiteral("SELECT count FROM limits WHERE kind = ? AND subject = ? AND started > ?"),
                 {KindName(kind), subject, Now() - Info(kind).windowSeconds});
    // A subject without a row in the current window counts as zero; a maximum of zero still
    // refuses it.
    const int count = result.query.next() ? result.query.value(0).toInt() : 0;
    if (count < m_max[static_cast<int>(kind)])
        return true;
    LogRefusal(kind, subject);
    return false;
}

// Checks and counts in a single statement, so two callers cannot both fit into the last free
// place. With a maximum of 10 and 8 counted, an amount of 2 is taken and makes 10; an amount of 3
// would make 11, so the row stays at 8 and the call is refused.
bool CLimits::Take(Kind kind, const QString& subject, int amount) {
    const qint64 now = Now();
    const qint64 windowStart = now - Info(kind).windowSeconds;
    const int max = m_max[static_cast<int>(kind)];
    // The row is updated only when the amount still fits its window, or the window has passed; the
    // statement gives a row back only when it counted.
    bool taken = false;
    bool ran = true; // a failed statement is the database's failure, not a refusal
    // The statement compares with the maximum only when adding to a running window. A new row, or
    // one whose window has passed, takes the amount as it is, so an amount above the maximum has
    // to be stopped here.
    if (amount <= max) {
        auto result = m_db.Run(
            QStringLiteral(
                "INSERT INTO limits (kind, subject, started, count) VALUES (?, ?, ?, ?)"
                " ON CONFLICT (kind, subject) DO UPDATE SET"
                " count = CASE WHEN limits.started > ? THEN limits.count + excluded.count ELSE "
                "excluded.count END,"
                " started = CASE WHEN limits.started > ? THEN limits.started ELSE excluded.started END"
                " WHERE limits.started <= ? OR limits.count + excluded.count <= ? RETURNING count"),
            {KindName(kind), subject, now, amount, windowStart, windowStart, windowStart, max});
        ran = result.ok;
        taken = result.ok && result.query.next();
    }
    if (!taken && ran)
        LogRefusal(kind, subject);
    return taken;
}

// Gives the kind's name, the time after which a row must have started to count, and the maximum:
// the same values Allows and Take work with.
CLimits::Window CLimits::WindowOf(Kind kind) const {
    return {KindName(kind), Now() - Info(kind).windowSeconds, m_max[static_cast<int>(kind)]};
}

// Undoes an earlier count without going below zero: 3 counted less 5 gives 0. A row whose window
// has passed is left alone, since its count no longer matters.
void CLimits::GiveBack(Kind kind, const QString& subject, int amount) {
    m_db.Run(QStringLiteral("UPDATE limits SET count = CASE WHEN count > ? THEN count - ? ELSE 0 END"
                            " WHERE kind = ? AND subject = ? AND started > ?"),
             {amount, amount, KindName(kind), subject, Now() - Info(kind).windowSeconds});
}

// Keeps one row per name and address, moving its time forward at each login.
void CLimits::NoteLogin(const QString& name, const QString& address) {
    const qint64 now = Now();
    m_db.Run(QStringLiteral("INSERT INTO logins (name, address, last) VALUES (?, ?, ?)"
                            " ON CONFLICT (name, address) DO UPDATE SET last = excluded.last"),
             {name.toLower(), address, now});
    // Old rows are removed only by a login that falls on a second divisible by 64, which spares
    // the others the extra statement.
    if (now % 64 == 0)
        m_db.Run(QStringLiteral("DELETE FROM logins WHERE last < ?"), {now - kLoginsKeptSeconds});
}

// Tests the age itself, because rows past their time can linger until NoteLogin next removes them.
// The name is lowered as it was when stored.
bool CLimits::LoggedInLatelyFrom(const QString& name, const QString& address) {
    return m_db
        .Run(QStringLiteral("SELECT 1 FROM logins WHERE name = ? AND address = ? AND last > ?"),
             {name.toLower(), address, Now() - kLoginsKeptSeconds})
        .query.next();
}

// The metric rises with each refusal, while the log gets a line at most about once a minute for
// the same kind and subject. The label carries the kind alone, which keeps the number of series
// small.
void CLimits::LogRefusal(Kind kind, const QString& subject) {
    if (m_metrics)
        m_metrics->Count("tavo_limit_refusals_total", {{"limit", KindName(kind)}});
    const QString key = KindName(kind) + QLatin1Char(' ') + subject;
    const qint64 now = Now();
    if (now - m_logged.value(key, 0) >= 60) {
        // Bounds the memory that many different subjects can take. After clearing, a subject
        // logged within the last minute may be logged again.
        if (m_logged.size() > 4096)
            m_logged.clear();
        m_logged.insert(key, now);
        qCWarning(lcService).noquote()
            << "limit of" << m_max[static_cast<int>(kind)] << KindName(kind) << "reached by" << subject;
    }
}

// Adds one without looking at the maximum, so the count can pass it. The window is fixed, not
// sliding: with 600 seconds and a start at 1000, a call at 1599 adds to the row, while one at 1600
// starts it again with that time. The later cleanup waits 86400 seconds, the longest window in
// kKinds, so no running window loses its row.
void CLimits::Count(Kind kind, const QString& subject) {
    const qint64 now = Now();
    // A row whose window has passed starts again at one.
    m_db.Run(
        m_db.Pick("INSERT INTO limits (kind, subject, started, count) VALUES (?, ?, ?, 1)"
                  " ON CONFLICT (kind, subject) DO UPDATE SET"
                  " count = CASE WHEN started > ? THEN count + 1 ELSE 1 END,"
                  " started = CASE WHEN started > ? THEN started ELSE excluded.started END",
                  "INSERT INTO limits (kind, subject, started, count) VALUES (?, ?, ?, 1)"
                  " ON CONFLICT (kind, subject) DO UPDATE SET"
                  " count = CASE WHEN limits.started > ? THEN limits.count + 1 ELSE 1 END,"
                  " started = CASE WHEN limits.started > ? THEN limits.started ELSE excluded.started END"),
        {KindName(kind), subject, now, now - Info(kind).windowSeconds, now - Info(kind).windowSeconds});
    // Rows of passed windows are dropped now and then, so that the table stays small.
    if (now % 64 == 0)
        m_db.Run(QStringLiteral("DELETE FROM limits WHERE started < ?"), {now - 86400});
}

QList<CLimits::Entry> CLimits::List() {
    QList<Entry> entries;
    const qint64 now = Now();
    auto result =
        m_db.Run(QStringLiteral("SELECT kind, subject, count, started FROM limits ORDER BY subject, kind"));
    while (result.query.next()) {
        const QString kind = result.query.value(0).toString();
        // A kind that is not in kKinds keeps a window of 0, so its row has no time left and is not
        // listed.
        qint64 window = 0;
        for (const KindInfo& info : kKinds)
            if (kind == QLatin1String(info.name))
                window = info.windowSeconds;
        // A 600 second window that started 100 seconds ago has 500 left. Passed windows give zero
        // or less and are skipped, though their rows may still be in the table.
        const qint64 left = result.query.value(3).toLongLong() + window - now;
        if (left > 0)
            entries.append({kind, result.query.value(1).toString(), result.query.value(2).toInt(), left});
    }
    return entries;
}

int CLimits::Clear(const QString& subject) {
    // Names are counted in lower case, addresses are written as they are counted; either also frees the
    // pairs it is part of ("name@address").
    const QString name = subject.toLower();
    QString address = subject;
    QHostAddress parsed;
    // Rewrites an address in Qt's own spelling, so that 2001:DB8::1 finds rows stored as
    // 2001:db8::1. Text that is no address stays as typed.
    if (parsed.setAddress(subject))
        address = parsed.toString();
    const bool alone = !subject.contains(QLatin1Char('@')) && !subject.contains(QLatin1Char('%')) &&
                       !subject.contains(QLatin1Char('_'));
    auto result =
        m_db.Run(QStringLiteral("DELETE FROM limits WHERE subject = ? OR subject = ? OR subject LIKE ?"
                                " OR subject LIKE ?"),
                 {name, address, alone ? name + QStringLiteral("@%") : name,
                  alone ? QStringLiteral("%@") + address : address});
    // Zero means that no row matched or that the statement failed.
    return result.ok ? result.query.numRowsAffected() : 0;
}

// Returns 0 on success, 1 when the database cannot be opened and 2 for wrong arguments. The
// database is opened before the arguments are looked at, so a usage mistake without a database
// reports the database.
int RunLimitsCommand(const Config& config, const QStringList& args, QTextStream& out, QTextStream& err) {
    CDatabase db;
    QString error;
    // With no file configured Open is not called and error stays empty, which selects the fixed
    // message below.
    if (config.databaseFile.isEmpty() || !db.Open(config.databaseFile, &error, config.databasePasswordFile)) {
        err << (error.isEmpty() ? QStringLiteral("no database file configured") : error) << Qt::endl;
        return 1;
    }
    CLimits limits(db, config);
    if (args.size() == 1 && args[0] == QLatin1String("list")) {
        for (const CLimits::Entry& entry : limits.List())
            out << entry.subject << '\t' << entry.kind << '\t' << entry.count << '\t' << entry.secondsLeft
                << " s left\n";
        out.flush();
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("clear")) {
        out << "cleared " << limits.Clear(args[1]) << " counters of " << args[1] << Qt::endl;
        return 0;
    }
    err << "usage: limits list | limits clear ADDRESS-OR-NAME" << Qt::endl;
    return 2;
}

} // namespace tavo::webservice
