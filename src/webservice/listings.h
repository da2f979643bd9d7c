// The public server list: one listing per address, dropped when deleted or too old.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavo::webservice {

class CDatabase;

class CListings {
public:
    CListings(CDatabase& db, int lifetimeHours);

    // Lists `ip` under `name`, replacing its earlier listing.
    bool Insert(const QString& ip, const QString& name);
    // Whether a listing was removed.
    bool Remove(const QString& ip);
    bool IsListed(const QString& ip);
    // The show answer: "name-ip_" for each listing, oldest first, or the empty marker.
    QByteArray Show();

private:
    qint64 OldestKept() const;

    CDatabase& m_db;
    int m_lifetimeSeconds;
    // The show answer is asked for far more often than the list changes.
    QByteArray m_shown;
    qint64 m_shownAt = -1;
};

} // namespace tavo::webservice
