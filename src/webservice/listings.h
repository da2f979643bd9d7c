// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The public server list: one listing per address, dropped when deleted or too old.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <utility>

namespace tavo::webservice {

class CDatabase;

class CListings {
public:
    CListings(CDatabase& db, int lifetimeHours);
    void SetLifetime(int lifetimeHours) { m_lifetimeSeconds = lifetimeHours * 3600; }

    // Reads the stored listings; call once the database is open.
    bool Load();
    // Lists `ip` under `name`, replacing its earlier listing. With `renew`, a listing of the same
    // name that still holds lives on instead, with the names it checked.
    bool Insert(const QString& ip, const QString& name, bool renew = false);
    // Renews the listing of `ip` when it is still the one made at `listed`: its server showed it
    // is alive. It moves to the end of the list.
    bool Renew(const QString& ip, qint64 listed);
    struct Listed {
        QString ip;
        qint64 listed;
    };
    // The listings not made or renewed since `before`, at most `limit`, oldest first.
    QList<Listed> NotRenewedSince(qint64 before, qsizetype limit);
    // Whether a listing was removed.
    bool Remove(const QString& ip);
    bool IsListed(const QString& ip);
    // The show answer: "name-ip_" for each listing, oldest first, or the empty marker. Kept whole
    // in memory and brought up to date by every change, as it is asked for far more often; on a
    // database that other instances share, read anew when a second old.
    QByteArray Show();
    // Listings held in memory now.
    qsizetype Count() const { return static_cast<qsizetype>(m_entries.size()); }

    // A name whose login or token check the listed server `ip` made successfully during its
    // current listing; only such names earn points there. These and the finishes are kept in the
    // database (a restart loses none); on a shared database so is whether an address is listed, as
    // the server may reach another instance each time.
    void NoteChecked(const QString& ip, const QString& name);
    bool WasChecked(const QString& ip, const QString& name) const;
    // IsListed and WasChecked together, in one look-up on a shared database.
    bool IsListedAndChecked(const QString& ip, const QString& name);
    // Whether `ip` may report a finish of `name` now, counting it: one per name and server in ten
    // minutes, however often the server is listed anew.
    bool TakeFinish(const QString& ip, const QString& name);
    // The oldest listing time that still holds, and the last report time whose finish has passed; for
    // a statement that decides a report at once.
    qint64 OldestKept() const;
    static qint64 FinishesSince();

private:
    using Key = std::pair<qint64, QString>; // listed, ip: the order of the answer
    void DropExpired();
    void Rebuild();
    bool Shared() const;

    CDatabase& m_db;
    int m_lifetimeSeconds;
    std::map<Key, QByteArray> m_entries; // each listing's part of the answer
    QHash<QString, qint64> m_listedAt;   // by ip
    QByteArray m_shown;
    QElapsedTimer m_loaded; // since the last Load
};

} // namespace tavo::webservice
