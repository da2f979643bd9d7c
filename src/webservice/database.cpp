// The SQLite file and its schema.
#include "webservice/database.h"

#include "webservice/log.h"

#include <QAtomicInt>
#include <QSqlError>

namespace tavo::webservice {

namespace {

const char* const kSchema[] = {
    // Names are unique regardless of case, so that nobody registers a look-alike of a nickname.
    "CREATE TABLE IF NOT EXISTS users ("
    " name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
    " moderator INTEGER NOT NULL DEFAULT 0, points INTEGER NOT NULL DEFAULT 0,"
    " created INTEGER NOT NULL)",
    // Only a digest of each token is kept: a copy of the file lets nobody pose as a player.
    "CREATE TABLE IF NOT EXISTS tokens ("
    " digest BLOB PRIMARY KEY, name TEXT NOT NULL, created INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tokens_by_name ON tokens (name, created)",
    "CREATE TABLE IF NOT EXISTS listings ("
    " ip TEXT PRIMARY KEY, name TEXT NOT NULL, listed INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS guestbook ("
    " id INTEGER PRIMARY KEY, owner TEXT NOT NULL COLLATE NOCASE, author TEXT NOT NULL,"
    " text TEXT NOT NULL, created INTEGER NOT NULL, reported INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS guestbook_by_owner ON guestbook (owner, reported)",
};

QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("tavo-webservice-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

CDatabase::~CDatabase() {
    if (m_connection.isEmpty())
        return;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool CDatabase::Open(const QString& file, QString* error) {
    m_connection = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *error = QStringLiteral("cannot open database %1: %2").arg(file, db.lastError().text());
        return false;
    }
    for (const char* statement : kSchema) {
        if (!Run(QString::fromLatin1(statement)).ok) {
            *error = QStringLiteral("cannot create the tables in %1").arg(file);
            return false;
        }
    }
    return true;
}

CDatabase::Result CDatabase::Run(const QString& sql, std::initializer_list<QVariant> values) {
    Result result{QSqlQuery(QSqlDatabase::database(m_connection, false)), false};
    if (!result.query.prepare(sql)) {
        qCWarning(lcService) << "prepare failed:" << result.query.lastError().text();
        return result;
    }
    for (const QVariant& value : values)
        result.query.addBindValue(value);
    result.ok = result.query.exec();
    if (!result.ok)
        qCWarning(lcService) << "statement failed:" << result.query.lastError().text();
    return result;
}

bool CDatabase::Transaction() {
    return QSqlDatabase::database(m_connection, false).transaction();
}

bool CDatabase::Commit() {
    return QSqlDatabase::database(m_connection, false).commit();
}

void CDatabase::Rollback() {
    QSqlDatabase::database(m_connection, false).rollback();
}

} // namespace tavo::webservice
