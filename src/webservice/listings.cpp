// The listings table.
#include "webservice/listings.h"

#include "online/servicecontract.h"
#include "webservice/database.h"

#include <QDateTime>

namespace tavo::webservice {

CListings::CListings(CDatabase& db, int lifetimeHours) : m_db(db), m_lifetimeSeconds(lifetimeHours * 3600) {}

qint64 CListings::OldestKept() const {
    return QDateTime::currentSecsSinceEpoch() - m_lifetimeSeconds;
}

namespace {

// A cached show answer is used this long at most, so that listings that grew too old drop out.
constexpr qint64 kShownSeconds = 2;

} // namespace

bool CListings::Insert(const QString& ip, const QString& name) {
    m_shownAt = -1;
    return m_db
        .Run(QStringLiteral("INSERT OR REPLACE INTO listings (ip, name, listed) VALUES (?, ?, ?)"),
             {ip, name, QDateTime::currentSecsSinceEpoch()})
        .ok;
}

bool CListings::Remove(const QString& ip) {
    m_shownAt = -1;
    auto result = m_db.Run(QStringLiteral("DELETE FROM listings WHERE ip = ?"), {ip});
    return result.ok && result.query.numRowsAffected() > 0;
}

bool CListings::IsListed(const QString& ip) {
    return m_db.Run(QStringLiteral("SELECT 1 FROM listings WHERE ip = ? AND listed >= ?"), {ip, OldestKept()})
        .query.next();
}

QByteArray CListings::Show() {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (m_shownAt >= 0 && now - m_shownAt < kShownSeconds)
        return m_shown;
    QByteArray answer;
    auto result = m_db.Run(QStringLiteral("SELECT name, ip FROM listings WHERE listed >= ? ORDER BY listed, ip"),
                           {OldestKept()});
    while (result.query.next())
        answer += result.query.value(0).toString().toLatin1() + '-' + result.query.value(1).toString().toLatin1() +
                  '_';
    if (answer.isEmpty())
        answer = QByteArray(service::kShowEmpty.data(), static_cast<qsizetype>(service::kShowEmpty.size()));
    if (result.ok) {
        m_shown = answer;
        m_shownAt = now;
    }
    return answer;
}

} // namespace tavo::webservice
