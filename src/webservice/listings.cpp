// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The listings table, mirrored in memory.
#include "webservice/listings.h"

#include "online/servicecontract.h"
#include "webservice/database.h"

#include <QDateTime>

#include <algorithm>

namespace tavo::webservice {

namespace {

QByteArray Entry(const QString& name, const QString& ip) {
    return name.toLatin1() + '-' + ip.toLatin1() + '_';
}

// Whole seconds, so several listings can bear the same time; that is why the key of m_entries
// holds the address too.
qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

// FinishesSince and TakeFinish both use it, so that a statement made with the one and the other
// judge by the same window.
constexpr qint64 kFinishSeconds = 600;
// Beyond this the list another instance changed may be shown.
constexpr qint64 kSharedCacheMs = 1000;

} // namespace

// Rebuild on the empty map puts the empty marker in place, so that m_shown is a valid answer even
// before the first Load.
CListings::CListings(CDatabase& db, int lifetimeHours) : m_db(db), m_lifetimeSeconds(lifetimeHours * 3600) {
    Rebuild();
}

// A listing holds while its time is at or after this. With a lifetime of one hour and a clock at
// 10000 the bound is 6400: a listing made at 6400 still holds, one made at 6399 does not. Worked
// out at each call, so a changed lifetime counts at once.
qint64 CListings::OldestKept() const {
    return Now() - m_lifetimeSeconds;
}

bool CListings::Shared() const {
    return m_db.IsShared();
}

bool CListings::Load() {
    auto result =
        m_db.Run(QStringLiteral("SELECT name, ip, listed FROM listings WHERE listed >= ?"), {OldestKept()});
    // A database that failed leaves the list as it was read last; the caller answers "unavailable".
    if (!result.ok)
        return false;
    // Started only after a successful read: after a failure the timer stays as it was, and the
    // next Show on a shared database tries again without waiting.
    m_loaded.start();
    m_entries.clear();
    m_listedAt.clear();
    while (result.query.next()) {
        const QString ip = result.query.value(1).toString();
        const qint64 listed = result.query.value(2).toLongLong();
        m_entries.emplace(Key{listed, ip}, Entry(result.query.value(0).toString(), ip));
        m_listedAt.insert(ip, listed);
    }
    Rebuild();
    return true;
}

// Joins the parts in the order of the map: by time, then by address. The sizes are summed first,
// so that the answer is allocated once.
void CListings::Rebuild() {
    qsizetype size = 0;
    for (const auto& [key, entry] : m_entries)
        size += entry.size();
    QByteArray shown;
    shown.reserve(size);
    for (const auto& [key, entry] : m_entries)
        shown += entry;
    if (shown.isEmpty())
        shown = QByteArray(service::kShowEmpty.data(), static_cast<qsizetype>(service::kShowEmpty.size()));
    m_shown = shown;
}

// A listing that still holds under the same name goes to Renew and keeps its checks; any other
// case writes the row anew and deletes them. Memory follows only after the commit, so a failed
// write leaves the mirror as it was.
bool CListings::Insert(const QString& ip, const QString& name, bool renew) {
    const qint64 now = Now();
    if (renew && Shared()) {
        // On a shared database the mirror may lag behind another instance, so the stored row
        // decides, not memory.
        auto current =
            m_db.Run(QStringLiteral("SELECT name, listed FROM listings WHERE ip = ? AND listed >= ?"),
                     {ip, OldestKept()});
        if (!current.ok)
            return false;
        if (current.query.next() && current.query.value(0).toString() == name) {
            const qint64 listed = current.query.value(1).toLongLong();
            // Ends the read before Renew begins a transaction on the same database.
            current.query.finish();
            return Renew(ip, listed);
        }
    } else if (renew && IsListed(ip) && m_entries.at(Key{m_listedAt.value(ip), ip}) == Entry(name, ip)) {
        // IsListed has found the address in m_listedAt, and both containers change together, so
        // the look-up with at() finds its key.
        return Renew(ip, m_listedAt.value(ip));
    }
    // The new listing and the end of the old one's checks, in one step.
    if (!m_db.Transaction())
        return false;
    const bool ok =
        m_db.Run(QStringLiteral("INSERT INTO listings (ip, name, listed) VALUES (?, ?, ?) ON CONFLICT (ip)"
                                " DO UPDATE SET name = excluded.name, listed = excluded.listed"),
                 {ip, name, now})
            .ok &&
        m_db.Run(QStringLiteral("DELETE FROM checked WHERE ip = ?"), {ip}).ok;
    if (!ok || !m_db.Commit()) {
        m_db.Rollback();
        return false;
    }
    // Taken before the insertion: with no entries m_shown holds the empty marker, to which nothing
    // may be appended.
    const bool wasEmpty = m_entries.empty();
    bool appended = false;
    if (const auto old = m_listedAt.constFind(ip); old != m_listedAt.cend())
        m_entries.erase(Key{*old, ip});
    else
        appended = wasEmpty || std::prev(m_entries.end())->first < Key{now, ip};
    const auto [entry, inserted] = m_entries.insert_or_assign(Key{now, ip}, Entry(name, ip));
    m_listedAt.insert(ip, now);
    // A new listing is nearly always the newest: its part goes at the end.
    if (appended && !wasEmpty)
        m_shown += entry->second;
    else
        Rebuild();
    return true;
}

bool CListings::Renew(const QString& ip, qint64 listed) {
    // A clock set back must not make the listing older: listed at 1000 and renewed at 990, it
    // keeps 1000.
    const qint64 now = std::max(Now(), listed);
    if (!m_db.Transaction())
        return false;
    // The checks go along: they belong to the listing, which lives on.
    auto result = m_db.Run(QStringLiteral("UPDATE listings SET listed = ? WHERE ip = ? AND listed = ?"),
                           {now, ip, listed});
    // No row matches when the address was listed anew or removed since `listed`; the caller then
    // gets false and memory stays untouched.
    const bool renewed = result.ok && result.query.numRowsAffected() == 1;
    if (!result.ok ||
        !m_db.Run(QStringLiteral("UPDATE checked SET listed = ? WHERE ip = ? AND listed = ?"),
                  {now, ip, listed})
             .ok ||
        !m_db.Commit()) {
        m_db.Rollback();
        return false;
    }
    if (!renewed)
        return false;
    // The mirror is changed only if it knows this very listing; on a shared database it may not
    // yet, and a later Load brings it in.
    if (const auto old = m_listedAt.constFind(ip); old != m_listedAt.cend() && *old == listed) {
        // Moving the node changes the key alone; the part itself, name and address, stays as it
        // is.
        auto node = m_entries.extract(Key{listed, ip});
        node.key() = Key{now, ip};
        m_entries.insert(std::move(node));
        m_listedAt.insert(ip, now);
        Rebuild();
    }
    return true;
}

QList<CListings::Listed> CListings::NotRenewedSince(qint64 before, qsizetype limit) {
    QList<Listed> found;
    if (Shared()) {
        auto result =
            m_db.Run(QStringLiteral("SELECT ip, listed FROM listings WHERE listed >= ? AND listed < ?"
                                    " ORDER BY listed LIMIT ?"),
                     {OldestKept(), before, limit});
        while (result.query.next())
            found.append({result.query.value(0).toString(), result.query.value(1).toLongLong()});
        return found;
    }
    // The map runs from oldest to newest, so the first entry at or after `before` ends the search.
    // Expired entries may still be there until DropExpired runs, and are passed over.
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend() && found.size() < limit; ++entry) {
        if (entry->first.first >= before)
            break;
        if (entry->first.first >= OldestKept())
            found.append({entry->first.second, entry->first.first});
    }
    return found;
}

// False means either that there was nothing to remove or that the database failed; in the latter
// case the mirror keeps the listing.
bool CListings::Remove(const QString& ip) {
    if (!m_db.Transaction())
        return false;
    auto result = m_db.Run(QStringLiteral("DELETE FROM listings WHERE ip = ?"), {ip});
    const bool removed = result.ok && result.query.numRowsAffected() > 0;
    if (!result.ok || !m_db.Run(QStringLiteral("DELETE FROM checked WHERE ip = ?"), {ip}).ok ||
        !m_db.Commit()) {
        m_db.Rollback();
        return false;
    }
    if (const auto old = m_listedAt.constFind(ip); old != m_listedAt.cend()) {
        // The key is read through `old`, so this comes before `old` itself is erased.
        m_entries.erase(Key{*old, ip});
        m_listedAt.erase(old);
        Rebuild();
    }
    return removed;
}

bool CListings::IsListed(const QString& ip) {
    if (Shared())
        return m_db
            .Run(QStringLiteral("SELECT 1 FROM listings WHERE ip = ? AND listed >= ?"), {ip, OldestKept()})
            .query.next();
    // Being in the map is not enough: expired entries stay there until the next Show, so the age
    // is compared too.
    const auto listed = m_listedAt.constFind(ip);
    return listed != m_listedAt.cend() && *listed >= OldestKept();
}

// Stops at the first listing that still holds, as the rest are newer. Only memory is cleared;
// expired rows stay in the table, where the queries' own time bound leaves them out.
void CListings::DropExpired() {
    const qint64 oldest = OldestKept();
    bool dropped = false;
    while (!m_entries.empty() && m_entries.begin()->first.first < oldest) {
        m_listedAt.remove(m_entries.begin()->first.second);
        m_entries.erase(m_entries.begin());
        dropped = true;
    }
    if (dropped)
        Rebuild();
}

// What decides whether points count lives in the database, so that a restart of the service, or
// another instance, loses none of it.
void CListings::NoteChecked(const QString& ip, const QString& name) {
    // Bound to the listing it was made during: a new listing starts without checks.
    m_db.Run(QStringLiteral("INSERT INTO checked (ip, name, listed) SELECT ip, ?, listed FROM listings"
                            " WHERE ip = ? AND listed >= ? ON CONFLICT (ip, name) DO UPDATE SET listed = "
                            "excluded.listed"),
             {name, ip, OldestKept()});
}

// The join asks for equal times, so a check made during an earlier listing does not match. The
// listing's age is not looked at here; IsListedAndChecked adds that.
bool CListings::WasChecked(const QString& ip, const QString& name) const {
    return m_db
        .Run(QStringLiteral("SELECT 1 FROM checked c JOIN listings l ON l.ip = c.ip AND l.listed = c.listed"
                            " WHERE c.ip = ? AND c.name = ?"),
             {ip, name})
        .query.next();
}

bool CListings::IsListedAndChecked(const QString& ip, const QString& name) {
    return m_db
        .Run(QStringLiteral("SELECT 1 FROM checked c JOIN listings l ON l.ip = c.ip AND l.listed = c.listed"
                            " WHERE c.ip = ? AND c.name = ? AND l.listed >= ?"),
             {ip, name, OldestKept()})
        .query.next();
}

qint64 CListings::FinishesSince() {
    return Now() - kFinishSeconds;
}

// The update applies only when the stored report is old enough. After a report at 1000, one at
// 1599 compares 1000 with 999, changes no row and is refused; one at 1600 is taken and starts the
// next ten minutes.
bool CListings::TakeFinish(const QString& ip, const QString& name) {
    const qint64 now = Now();
    // One statement decides, so that two instances never both take the same finish.
    auto result = m_db.Run(QStringLiteral("INSERT INTO finishes (ip, name, reported) VALUES (?, ?, ?)"
                                          " ON CONFLICT (ip, name) DO UPDATE SET reported = excluded.reported"
                                          " WHERE finishes.reported <= ?"),
                           {ip, name, now, now - kFinishSeconds});
    const bool taken = result.ok && result.query.numRowsAffected() == 1;
    // Tidies up only on calls in a second divisible by 64, not at each one. The rows deleted are
    // too old to refuse a finish, so deleting them changes no decision.
    if (now % 64 == 0)
        m_db.Run(QStringLiteral("DELETE FROM finishes WHERE reported < ?"), {now - kFinishSeconds});
    return taken;
}

QByteArray CListings::Show() {
    // A failed Load is passed over: the list read last is shown, less what has expired meanwhile.
    if (Shared() && (!m_loaded.isValid() || m_loaded.elapsed() >= kSharedCacheMs))
        Load();
    DropExpired();
    return m_shown;
}

} // namespace tavo::webservice
