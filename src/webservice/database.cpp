// The SQLite file and its schema.
#include "webservice/database.h"

#include "webservice/log.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QThread>

#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Counters of failed logins, registrations and entries, each within its window from `started`.
    "CREATE TABLE IF NOT EXISTS limits ("
    " kind TEXT NOT NULL, subject TEXT NOT NULL, started INTEGER NOT NULL, count INTEGER NOT NULL,"
    " PRIMARY KEY (kind, subject))",
};

QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("tavo-webservice-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The file holds salts, hashes and token digests: nobody but the service's user reads it. SQLite gives
// its -wal and -shm files the mode of the database file.
bool MakePrivate(const QString& file, QString* error) {
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = QStringLiteral("cannot create database %1").arg(file);
        return false;
    }
    struct stat info {};
    const bool ok = ::fstat(fd, &info) == 0 &&
                    ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) == 0);
    ::close(fd);
    if (!ok) {
        *error = QStringLiteral("cannot make database %1 private to its owner").arg(file);
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"})
        ::chmod((path + suffix).constData(), S_IRUSR | S_IWUSR);
    return true;
}

} // namespace

// Every second a passive checkpoint, which waits for no reader or writer, on its own connection.
class CDatabase::CCheckpointer : public QThread {
public:
    explicit CCheckpointer(QString file) : m_file(std::move(file)) {}
    ~CCheckpointer() override {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        wait();
    }

private:
    void run() override {
        const QString name = NextConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
            if (db.open()) {
                QSqlQuery query(db);
                std::unique_lock lock(m_mutex);
                while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; })) {
                    lock.unlock();
                    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
                        qCWarning(lcService) << "checkpoint failed:" << query.lastError().text();
                    query.finish();
                    lock.lock();
                }
            } else {
                qCWarning(lcService) << "no checkpoints in the background:" << db.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

CDatabase::CDatabase() = default;

void CDatabase::CheckpointInBackground() {
    if (m_connection.isEmpty() || m_checkpointer)
        return;
    // The service's own checkpoints only catch up should the thread fall far behind.
    QSqlQuery pragma(QSqlDatabase::database(m_connection, false));
    pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=20000"));
    pragma.finish();
    m_checkpointer = std::make_unique<CCheckpointer>(m_file);
    m_checkpointer->start();
}

CDatabase::~CDatabase() {
    m_checkpointer.reset();
    if (m_connection.isEmpty())
        return;
    m_statements.clear();
    m_unprepared = QSqlQuery();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool CDatabase::Open(const QString& file, QString* error) {
    if (!MakePrivate(file, error))
        return false;
    m_file = file;
    m_connection = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *error = QStringLiteral("cannot open database %1: %2").arg(file, db.lastError().text());
        return false;
    }
    // With the write-ahead log a write is one append and no sync until a checkpoint: an answered write
    // survives a crash of the service, a power loss may take the last moments' writes.
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next() ||
        pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0 ||
        !pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
        *error = QStringLiteral("cannot switch %1 to write-ahead logging: %2")
                     .arg(file, pragma.lastError().text());
        return false;
    }
    pragma.finish();
    for (const char* statement : kSchema) {
        if (!Run(QString::fromLatin1(statement)).ok) {
            *error = QStringLiteral("cannot create the tables in %1").arg(file);
            return false;
        }
    }
    return true;
}

CDatabase::Result CDatabase::Run(const QString& sql, std::initializer_list<QVariant> values) {
    auto cached = m_statements.find(sql);
    if (cached == m_statements.end()) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            qCWarning(lcService) << "prepare failed:" << query->lastError().text();
            return Result(m_unprepared, false);
        }
        cached = m_statements.emplace(sql, std::move(query)).first;
    }
    QSqlQuery& query = *cached->second;
    int position = 0;
    for (const QVariant& value : values)
        query.bindValue(position++, value);
    const bool ok = query.exec();
    if (!ok)
        qCWarning(lcService) << "statement failed:" << query.lastError().text();
    return Result(query, ok);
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
