// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The connection, its dialect and the schema's migrations.
#include "webservice/database.h"

#include "webservice/log.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUrl>

#include <condition_variable>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::webservice {

namespace {

// Opens the service's SQLite file or PostgreSQL server, brings its schema up to date and runs SQL
// on it. The form of the target picks the dialect in Connect; Open then has Migrate apply the
// missing steps in one transaction. Statements go through Run, which keeps them prepared by their
// text, counts failures per outage and dials a lost PostgreSQL connection again. Two helpers work
// on threads and connections of their own: a checkpointer that moves SQLite's write-ahead log into
// the database file, and CDatabaseThread, which takes queued jobs and posts their answers back to
// the caller's event loop.
constexpr const char* kPostgresScheme = "postgresql";

bool IsPostgres(const QString& target) {
    return target.startsWith(QLatin1String(kPostgresScheme) + QLatin1String("://"));
}

// The password file is a secret like the TLS key: nobody but the service's user may read it.
bool ReadPassword(const QString& file, QString* password, QString* error) {
    // No file configured means no password, which is a success: the server then decides whether it
    // lets the user in without one.
    if (file.isEmpty()) {
        password->clear();
        return true;
    }
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0) {
        *error = QStringLiteral("cannot read the database password file %1").arg(file);
        return false;
    }
    // Any right of group or others refuses the file: mode 0640 leaves 0040 after the mask and
    // fails, 0600 leaves 0 and passes.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *error = QStringLiteral("the database password file %1 must be readable by its owner only").arg(file);
        return false;
    }
    // The first line alone is the password. Trimming takes off its line break, and with it blanks
    // at either end, so a password cannot begin or end with a space.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the database password file %1").arg(file);
        return false;
    }
    *password = QString::fromUtf8(in.readLine()).trimmed();
    return true;
}

// A constraint of the schema refused the row: an answer of the database, not a failure of it.
bool IsBrokenRule(const QSqlError& error) {
    // SQLite's driver gives a decimal result code here, PostgreSQL's the five characters of an
    // SQLSTATE, so the form of the code tells them apart without knowing the dialect.
    const QString code = error.nativeErrorCode();
    bool numeric = false;
    const int sqlite = code.toInt(&numeric);
    // The low byte of an extended code is its primary code: a broken UNIQUE gives 2067 = 8 * 256 +
    // 19, a broken PRIMARY KEY 1555 = 6 * 256 + 19.
    if (numeric && (sqlite & 0xff) == 19) // SQLITE_CONSTRAINT and its extended codes
        return true;
    // PostgreSQL's unique violation "23505" also parses as a number, but 23505 & 0xff is 209, so
    // it gets past the SQLite test and is recognised here.
    return code.size() == 5 && code.startsWith(QLatin1String("23")); // SQLSTATE class 23
}

// Qt keeps connections in one registry for the whole process, and adding a name a second time
// replaces the first connection. Each call therefore yields a new name: tavo-webservice-0, then
// tavo-webservice-1.
QString NextConnectionName() {
    // Atomic because the checkpointer and CDatabaseThread ask for names on their own threads;
    // relaxed order is enough, as nothing but the number's uniqueness matters.
    static QAtomicInt counter;
    return QStringLiteral("tavo-webservice-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The file holds salts, hashes and token digests: nobody but the service's user reads it. SQLite gives
// its -wal and -shm files the mode of the database file.
bool MakePrivate(const QString& file, QString* error) {
    const QByteArray path = QFile::encodeName(file);
    // Creating the file here, before SQLite opens it, gives a new database mode 0600 from its
    // first moment. Without O_TRUNC an existing database keeps its content.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = QStringLiteral("cannot create database %1").arg(file);
        return false;
    }
    struct stat info {};
    // A file that is already private is left alone; one with mode 0644 is set to 0600. Both calls
    // work on the open descriptor, so they concern the very file that was opened, whatever happens
    // to its name meanwhile.
    const bool ok = ::fstat(fd, &info) == 0 &&
                    ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) == 0);
    ::close(fd);
    if (!ok) {
        *error = QStringLiteral("cannot make database %1 private to its owner").arg(file);
        return false;
    }
    // Side files left by an earlier run keep the mode they were made with, so they are tightened
    // too. Usually they do not exist, hence the ignored result.
    for (const char* suffix : {"-wal", "-shm"})
        ::chmod((path + suffix).constData(), S_IRUSR | S_IWUSR);
    return true;
}

} // namespace

// Every second a passive checkpoint, which waits for no reader or writer, on its own connection.
class CDatabase::CCheckpointer : public QThread {
public:
    // Only stores the file name; the thread runs once CheckpointInBackground calls start().
    explicit CCheckpointer(QString file) : m_file(std::move(file)) {}
    ~CCheckpointer() override {
        {
            // The flag changes under the mutex so that the thread cannot test it, find it false
            // and then miss the wake-up before it sleeps.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // run() uses the mutex, the condition and the file name, so the thread must have ended
        // before these members are destroyed. A checkpoint under way is finished first.
        wait();
    }

private:
    // Opens a connection of its own because a Qt SQL connection belongs to the thread that made
    // it.
    void run() override {
        const QString name = NextConnectionName();
        {
            // The inner block ends the life of the query and of this handle before removeDatabase
            // below, which needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_file);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
            if (db.open()) {
                QSqlQuery query(db);
                std::unique_lock lock(m_mutex);
                // wait_for returns the predicate's value: false after a second without a stop,
                // which leads to a checkpoint, and true on a stop, which ends the loop. It tests
                // before sleeping, so a stop set during a checkpoint is noticed at once.
                while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; })) {
                    // The checkpoint runs unlocked, so that the destructor can set the flag while
                    // the disk is busy.
                    lock.unlock();
                    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
                        qCWarning(lcService) << "checkpoint failed:" << query.lastError().text();
                    query.finish();
                    lock.lock();
                }
            } else {
                // The thread just ends then, and the service goes on with the automatic
                // checkpoints of its main connection.
                qCWarning(lcService) << "no checkpoints in the background:" << db.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString m_file;
    // Guards m_stop, the one member that both threads touch while the checkpointer runs.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

// Versions must ascend, as Migrate takes the last entry for the newest and runs the steps in list
// order. A step that a database has recorded is skipped by its number, so changing its text does
// not reach that database: a change of the schema needs a new step at the end.
const QList<Migration>& Migrations() {
    // Within a step the SQLite statements come first, the PostgreSQL ones second. An empty list is
    // still a step: versions 4 and 5 change nothing on SQLite but are recorded, which keeps the
    // numbers equal in both dialects.
    static const QList<Migration> steps = {
        {1,
         // As the first builds made them, so that their files take this step without a change.
         {
             // Names are unique regardless of case, so that nobody registers a look-alike of a nickname.
             QStringLiteral("CREATE TABLE IF NOT EXISTS users ("
                            " name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                            " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
                            " moderator INTEGER NOT NULL DEFAULT 0, points INTEGER NOT NULL DEFAULT 0,"
                            " created INTEGER NOT NULL)"),
             // Only a digest of each token is kept: a copy of the file lets nobody pose as a player.
             QStringLiteral("CREATE TABLE IF NOT EXISTS tokens ("
                            " digest BLOB PRIMARY KEY, name TEXT NOT NULL, created INTEGER NOT NULL)"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS tokens_by_name ON tokens (name, created)"),
             QStringLiteral("CREATE TABLE IF NOT EXISTS listings ("
                            " ip TEXT PRIMARY KEY, name TEXT NOT NULL, listed INTEGER NOT NULL)"),
             QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS guestbook ("
                 " id INTEGER PRIMARY KEY, owner TEXT NOT NULL COLLATE NOCASE, author TEXT NOT NULL,"
                 " text TEXT NOT NULL, created INTEGER NOT NULL, reported INTEGER NOT NULL DEFAULT 0)"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS guestbook_by_owner ON guestbook (owner, reported)"),
             // Counters of failed logins, registrations and entries, each within its window from `started`.
             QStringLiteral("CREATE TABLE IF NOT EXISTS limits ("
                            " kind TEXT NOT NULL, subject TEXT NOT NULL, started INTEGER NOT NULL,"
                            " count INTEGER NOT NULL, PRIMARY KEY (kind, subject))"),
         },
         // Case is folded by lower(), which matches SQLite's NOCASE on the letters a name may have.
         {
             QStringLiteral("CREATE TABLE users (name TEXT NOT NULL UNIQUE, salt BYTEA NOT NULL,"
                            " hash BYTEA NOT NULL, iterations INTEGER NOT NULL,"
                            " moderator INTEGER NOT NULL DEFAULT 0, points BIGINT NOT NULL DEFAULT 0,"
                            " created BIGINT NOT NULL)"),
             QStringLiteral("CREATE UNIQUE INDEX users_by_folded_name ON users (lower(name))"),
             QStringLiteral("CREATE TABLE tokens (digest BYTEA PRIMARY KEY, name TEXT NOT NULL,"
                            " created BIGINT NOT NULL)"),
             QStringLiteral("CREATE INDEX tokens_by_name ON tokens (name, created)"),
             QStringLiteral("CREATE TABLE listings (ip TEXT PRIMARY KEY, name TEXT NOT NULL,"
                            " listed BIGINT NOT NULL)"),
             QStringLiteral("CREATE TABLE guestbook (id BIGSERIAL PRIMARY KEY, owner TEXT NOT NULL,"
                            " author TEXT NOT NULL, text TEXT NOT NULL, created BIGINT NOT NULL,"
                            " reported INTEGER NOT NULL DEFAULT 0)"),
             QStringLiteral("CREATE INDEX guestbook_by_owner ON guestbook (lower(owner), reported)"),
             QStringLiteral("CREATE TABLE limits (kind TEXT NOT NULL, subject TEXT NOT NULL,"
                            " started BIGINT NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (kind, subject))"),
         }},
        // What several instances on one database must agree on beyond the tables above: the names each
        // listed server checked, the finishes it reported, and the key of the forms' tokens.
        {2,
         {
             QStringLiteral(
                 "CREATE TABLE checked (ip TEXT NOT NULL, name TEXT NOT NULL, listed INTEGER NOT NULL,"
                 " PRIMARY KEY (ip, name))"),
             QStringLiteral(
                 "CREATE TABLE finishes (ip TEXT NOT NULL, name TEXT NOT NULL, reported INTEGER NOT NULL,"
                 " PRIMARY KEY (ip, name))"),
             QStringLiteral("CREATE TABLE secrets (name TEXT PRIMARY KEY, value BLOB NOT NULL)"),
         },
         {
             QStringLiteral(
                 "CREATE TABLE checked (ip TEXT NOT NULL, name TEXT NOT NULL, listed BIGINT NOT NULL,"
                 " PRIMARY KEY (ip, name))"),
             QStringLiteral(
                 "CREATE TABLE finishes (ip TEXT NOT NULL, name TEXT NOT NULL, reported BIGINT NOT NULL,"
                 " PRIMARY KEY (ip, name))"),
             QStringLiteral("CREATE TABLE secrets (name TEXT PRIMARY KEY, value BYTEA NOT NULL)"),
         }},
        // The addresses each name (in lower case) logged in from lately: guessing at a name from
        // elsewhere does not lock its owner out of these.
        {3,
         {
             QStringLiteral("CREATE TABLE logins (name TEXT NOT NULL, address TEXT NOT NULL,"
                            " last INTEGER NOT NULL, PRIMARY KEY (name, address))"),
         },
         {
             QStringLiteral("CREATE TABLE logins (name TEXT NOT NULL, address TEXT NOT NULL,"
                            " last BIGINT NOT NULL, PRIMARY KEY (name, address))"),
         }},
        // On PostgreSQL a points report is one call that commits without waiting for the disk, and a
        // row of its connection in flushes is written after a turn's reports: that commit waits, and
        // with it the reports before it reach the disk, so that many share one wait.
        {4,
         {},
         {
             QStringLiteral("CREATE TABLE flushes (backend INTEGER PRIMARY KEY, count BIGINT NOT NULL)"),
             QStringLiteral(
                 "CREATE FUNCTION points_report(p_ip TEXT, p_name TEXT, p_oldest BIGINT, p_pair TEXT,"
                 " p_count INTEGER, p_capture BOOLEAN, p_now BIGINT, p_points_kind TEXT, p_points_since "
                 "BIGINT,"
                 " p_points_max INTEGER, p_captures_kind TEXT, p_captures_since BIGINT, p_captures_max "
                 "INTEGER,"
                 " p_finish_since BIGINT) RETURNS INTEGER LANGUAGE plpgsql AS $$\n"
                 "BEGIN\n"
                 "    PERFORM set_config('synchronous_commit', 'off', true);\n"
                 "    IF NOT EXISTS (SELECT 1 FROM checked c JOIN listings l ON l.ip = c.ip AND l.listed = "
                 "c.listed\n"
                 "                   WHERE c.ip = p_ip AND c.name = p_name AND l.listed >= p_oldest) THEN\n"
                 "        IF EXISTS (SELECT 1 FROM listings WHERE ip = p_ip AND listed >= p_oldest) THEN\n"
                 "            RETURN 2;\n"
                 "        END IF;\n"
                 "        RETURN 1;\n"
                 "    END IF;\n"
                 "    IF p_count > p_points_max THEN\n"
                 "        RETURN 3;\n"
                 "    END IF;\n"
                 "    BEGIN\n"
                 "        INSERT INTO limits AS l (kind, subject, started, count)\n"
                 "            VALUES (p_points_kind, p_pair, p_now, p_count) ON CONFLICT (kind, subject) DO "
                 "UPDATE SET\n"
                 "            count = CASE WHEN l.started > p_points_since THEN l.count + excluded.count\n"
                 "                ELSE excluded.count END,\n"
                 "            started = CASE WHEN l.started > p_points_since THEN l.started ELSE "
                 "excluded.started END\n"
                 "            WHERE l.started <= p_points_since OR l.count + excluded.count <= "
                 "p_points_max;\n"
                 "        IF NOT FOUND THEN\n"
                 "            RETURN 3;\n"
                 "        END IF;\n"
                 "        IF p_capture THEN\n"
                 "            IF p_captures_max < 1 THEN\n"
                 "                RAISE EXCEPTION '4';\n"
                 "            END IF;\n"
                 "            INSERT INTO limits AS l (kind, subject, started, count)\n"
                 "                VALUES (p_captures_kind, p_pair, p_now, 1) ON CONFLICT (kind, subject) DO "
                 "UPDATE SET\n"
                 "                count = CASE WHEN l.started > p_captures_since THEN l.count + "
                 "excluded.count\n"
                 "                    ELSE excluded.count END,\n"
                 "                started = CASE WHEN l.started > p_captures_since THEN l.started\n"
                 "                    ELSE excluded.started END\n"
                 "                WHERE l.started <= p_captures_since OR l.count + excluded.count <= "
                 "p_captures_max;\n"
                 "            IF NOT FOUND THEN\n"
                 "                RAISE EXCEPTION '4';\n"
                 "            END IF;\n"
                 "        ELSE\n"
                 "            INSERT INTO finishes AS f (ip, name, reported) VALUES (p_ip, p_name, p_now)\n"
                 "                ON CONFLICT (ip, name) DO UPDATE SET reported = excluded.reported\n"
                 "                WHERE f.reported <= p_finish_since;\n"
                 "            IF NOT FOUND THEN\n"
                 "                RAISE EXCEPTION '5';\n"
                 "            END IF;\n"
                 "            IF p_now % 64 = 0 THEN\n"
                 "                DELETE FROM finishes WHERE reported < p_finish_since;\n"
                 "            END IF;\n"
                 "        END IF;\n"
                 "        UPDATE users SET points = points + p_count WHERE name = p_name;\n"
                 "        IF NOT FOUND THEN\n"
                 "            RAISE EXCEPTION '6';\n"
                 "        END IF;\n"
                 "    EXCEPTION WHEN raise_exception THEN\n"
                 "        RETURN CAST(SQLERRM AS INTEGER);\n"
                 "    END;\n"
                 "    RETURN 0;\n"
                 "END\n"
                 "$$"),
         }},
        // Points reports come in batches, one call and one commit that waits for the disk for all the
        // reports of a loop turn. Every call takes its rows in one order, the limits and finishes by
        // pair and the players by name after them, so that two instances' calls never wait for each
        // other in a circle. One subtransaction a report, a few dozen a call at most.
        {5,
         {},
         {
             QStringLiteral(
                 "CREATE FUNCTION points_reports(p_ips TEXT[], p_names TEXT[], p_pairs TEXT[], p_counts "
                 "INTEGER[],\n"
                 "    p_captures BOOLEAN[], p_oldest BIGINT, p_now BIGINT, p_points_kind TEXT, "
                 "p_points_since BIGINT,\n"
                 "    p_points_max INTEGER, p_captures_kind TEXT, p_captures_since BIGINT, p_captures_max "
                 "INTEGER,\n"
                 "    p_finish_since BIGINT) RETURNS TEXT LANGUAGE plpgsql AS $$\n"
                 "DECLARE\n"
                 "    v_results INTEGER[] := array_fill(0, ARRAY[cardinality(p_ips)]);\n"
                 "    v_i INTEGER;\n"
                 "    v_ip TEXT;\n"
                 "    v_name TEXT;\n"
                 "    v_pair TEXT;\n"
                 "    v_points BIGINT;\n"
                 "BEGIN\n"
                 "    IF p_now % 64 = 0 AND false = ANY(p_captures) THEN\n"
                 "        DELETE FROM finishes WHERE (ip, name) IN (SELECT ip, name FROM finishes\n"
                 "            WHERE reported < p_finish_since FOR UPDATE SKIP LOCKED);\n"
                 "    END IF;\n"
                 "    FOR v_i IN SELECT r.o FROM unnest(p_pairs, p_names) WITH ORDINALITY AS r(pair, name, "
                 "o)\n"
                 "               ORDER BY r.pair COLLATE \"C\", r.name COLLATE \"C\", r.o LOOP\n"
                 "        v_ip := p_ips[v_i];\n"
                 "        v_name := p_names[v_i];\n"
                 "        v_pair := p_pairs[v_i];\n"
                 "        IF NOT EXISTS (SELECT 1 FROM checked c JOIN listings l ON l.ip = c.ip AND l.listed "
                 "= c.listed\n"
                 "                       WHERE c.ip = v_ip AND c.name = v_name AND l.listed >= p_oldest) "
                 "THEN\n"
                 "            v_results[v_i] := CASE WHEN EXISTS (SELECT 1 FROM listings WHERE ip = v_ip\n"
                 "                                                AND listed >= p_oldest) THEN 2 ELSE 1 "
                 "END;\n"
                 "            CONTINUE;\n"
                 "        END IF;\n"
                 "        IF p_counts[v_i] > p_points_max THEN\n"
                 "            v_results[v_i] := 3;\n"
                 "            CONTINUE;\n"
                 "        END IF;\n"
                 "        BEGIN\n"
                 "            INSERT INTO limits AS l (kind, subject, started, count)\n"
                 "                VALUES (p_points_kind, v_pair, p_now, p_counts[v_i]) ON CONFLICT (kind, "
                 "subject) DO UPDATE SET\n"
                 "                count = CASE WHEN l.started > p_points_since THEN l.count + excluded.count "
                 "ELSE excluded.count END,\n"
                 "                started = CASE WHEN l.started > p_points_since THEN l.started ELSE "
                 "excluded.started END\n"
                 "                WHERE l.started <= p_points_since OR l.count + excluded.count <= "
                 "p_points_max;\n"
                 "            IF NOT FOUND THEN\n"
                 "                RAISE EXCEPTION '3';\n"
                 "            END IF;\n"
                 "            IF p_captures[v_i] THEN\n"
                 "                IF p_captures_max < 1 THEN\n"
                 "                    RAISE EXCEPTION '4';\n"
                 "                END IF;\n"
                 "                INSERT INTO limits AS l (kind, subject, started, count)\n"
                 "                    VALUES (p_captures_kind, v_pair, p_now, 1) ON CONFLICT (kind, subject) "
                 "DO UPDATE SET\n"
                 "                    count = CASE WHEN l.started > p_captures_since THEN l.count + "
                 "excluded.count\n"
                 "                        ELSE excluded.count END,\n"
                 "                    started = CASE WHEN l.started > p_captures_since THEN l.started ELSE "
                 "excluded.started END\n"
                 "                    WHERE l.started <= p_captures_since OR l.count + excluded.count <= "
                 "p_captures_max;\n"
                 "                IF NOT FOUND THEN\n"
                 "                    RAISE EXCEPTION '4';\n"
                 "                END IF;\n"
                 "            ELSE\n"
                 "                INSERT INTO finishes AS f (ip, name, reported) VALUES (v_ip, v_name, "
                 "p_now)\n"
                 "                    ON CONFLICT (ip, name) DO UPDATE SET reported = excluded.reported\n"
                 "                    WHERE f.reported <= p_finish_since;\n"
                 "                IF NOT FOUND THEN\n"
                 "                    RAISE EXCEPTION '5';\n"
                 "                END IF;\n"
                 "            END IF;\n"
                 "            IF NOT EXISTS (SELECT 1 FROM users WHERE name = v_name) THEN\n"
                 "                RAISE EXCEPTION '6';\n"
                 "            END IF;\n"
                 "        EXCEPTION WHEN raise_exception THEN\n"
                 "            v_results[v_i] := CAST(SQLERRM AS INTEGER);\n"
                 "        END;\n"
                 "    END LOOP;\n"
                 "    FOR v_name, v_points IN SELECT p_names[o], sum(p_counts[o]) FROM "
                 "generate_subscripts(p_names, 1) AS o\n"
                 "                            WHERE v_results[o] = 0 GROUP BY 1 ORDER BY p_names[o] COLLATE "
                 "\"C\" "
                 "LOOP\n"
                 "        UPDATE users SET points = points + v_points WHERE name = v_name;\n"
                 "        IF NOT FOUND THEN\n"
                 "            RAISE EXCEPTION 'player % went away during the report', v_name USING ERRCODE = "
                 "'serialization_failure';\n"
                 "        END IF;\n"
                 "    END LOOP;\n"
                 "    RETURN array_to_string(v_results, ',');\n"
                 "END\n"
                 "$$"),
         }},
    };
    // The points functions of steps 4 and 5 answer 0 for a booked report, 1 without a fresh
    // listing, 2 if the name was not checked there, 3 or 4 for too many points or captures, 5 for
    // a finish too soon after the last and 6 for an unknown player. A raised number undoes that
    // report's counters. With a maximum of 400, a pair at 390 in a running window is refused 20
    // more (410) and granted 10; once the window is over, the count starts again from the report.
    return steps;
}

// Leaves the object without a connection, which an empty m_connection marks; Migrate,
// CheckpointInBackground and the destructor test for that. It stands here because CCheckpointer is
// a complete type in this file.
CDatabase::CDatabase() = default;

// Call it after Open. Without a connection, on PostgreSQL or when the thread already exists it
// does nothing, so a second call starts no second thread.
void CDatabase::CheckpointInBackground() {
    if (m_connection.isEmpty() || m_checkpointer || m_dialect != Dialect::SQLite)
        return;
    // The service's own checkpoints only catch up should the thread fall far behind.
    QSqlQuery pragma(QSqlDatabase::database(m_connection, false));
    // The threshold counts pages and holds for this connection alone. At SQLite's default page
    // size of 4096 bytes, 20000 pages are about 80 MB of log, against 1000 pages by default.
    pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint=20000"));
    pragma.finish();
    m_checkpointer = std::make_unique<CCheckpointer>(m_file);
    m_checkpointer->start();
}

// Results handed out by Run refer to statements of this object, so none may be used after this
// point.
CDatabase::~CDatabase() {
    // Stopping the thread first closes its connection before the main one goes.
    m_checkpointer.reset();
    if (m_connection.isEmpty())
        return;
    m_statements.clear();
    m_retired.clear();
    m_unprepared = QSqlQuery();
    // The false keeps Qt from opening the connection again just to close it; the other lookups in
    // this class pass it too, so that opening stays with Connect, OpenSqlite and Reconnect.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// Migrates only if the connection stands, and `error` comes from whichever half failed.
// CDatabaseThread calls Connect instead and so leaves the schema alone.
bool CDatabase::Open(const QString& target, QString* error, const QString& passwordFile) {
    return Connect(target, passwordFile, error) && Migrate(Migrations(), error);
}

// Sets the dialect before anything else, because Migrate, Run and Transaction choose their
// behaviour by it.
bool CDatabase::Connect(const QString& target, const QString& passwordFile, QString* error) {
    if (!IsPostgres(target)) {
        m_dialect = Dialect::SQLite;
        return OpenSqlite(target, error);
    }
    m_dialect = Dialect::PostgreSQL;
    const QUrl url(target, QUrl::StrictMode);
    const QString name = url.path().mid(1);
    // A password in the target is refused, so m_file, which keeps the target, holds none. A query
    // part is refused rather than ignored, as nothing below would read its options.
    if (!url.isValid() || url.host().isEmpty() || url.userName().isEmpty() || name.isEmpty() ||
        name.contains(QLatin1Char('/')) || !url.password().isEmpty() || url.hasQuery()) {
        *error = QStringLiteral("database must be postgresql://USER@HOST:PORT/NAME, with the password in "
                                "database_password_file");
        return false;
    }
    QString password;
    // Up to here no connection is registered and m_connection is empty, so a failure leaves the
    // destructor nothing to clean up.
    if (!ReadPassword(passwordFile, &password, error))
        return false;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *error = QStringLiteral("no PostgreSQL driver for Qt SQL (Debian: libqt6sql6-psql)");
        return false;
    }
    m_file = target;
    // Recorded before the attempt to open, so that the destructor removes the registered
    // connection even when open() fails.
    m_connection = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    db.setHostName(url.host());
    // A target without a port gets 5432, PostgreSQL's usual one.
    db.setPort(url.port(5432));
    db.setUserName(url.userName());
    db.setPassword(password);
    db.setDatabaseName(name);
    // open() blocks the calling thread; the timeout, in seconds, keeps a silent host from holding
    // it for as long as the system's own TCP limit. The application name shows in the server's
    // list of sessions.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=tavo-webservice"));
    if (!db.open()) {
        // The driver's text names neither the password nor anything beyond the server's answer.
        *error = QStringLiteral("cannot connect to database %1 on %2: %3")
                     .arg(name, url.host(), db.lastError().databaseText().simplified());
        return false;
    }
    // Notices such as "already exists, skipping" are no news for the log.
    return Exec(QStringLiteral("SET client_min_messages TO warning"), error);
}

bool CDatabase::OpenSqlite(const QString& file, QString* error) {
    // Has to come before open(): SQLite then finds a private file and derives the modes of its
    // side files from it.
    if (!MakePrivate(file, error))
        return false;
    m_file = file;
    m_connection = NextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    // In milliseconds: a statement that meets another connection's lock waits up to five seconds
    // before it fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *error = QStringLiteral("cannot open database %1: %2").arg(file, db.lastError().text());
        return false;
    }
    // With the write-ahead log a write is one append and no sync until a checkpoint: an answered write
    // survives a crash of the service, a power loss may take the last moments' writes.
    QSqlQuery pragma(db);
    // A refused switch is not an error to SQLite: the statement succeeds and its row names the
    // mode still in force, such as "delete". That is why the row is read and compared.
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next() ||
        pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0 ||
        !pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
        *error = QStringLiteral("cannot switch %1 to write-ahead logging: %2")
                     .arg(file, pragma.lastError().text());
        return false;
    }
    pragma.finish();
    return true;
}

// For schema and session statements without values. It bypasses Run, so nothing is cached, counted
// as an outage or tried again; `error` may be null.
bool CDatabase::Exec(const QString& sql, QString* error) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(sql))
        return true;
    // One line: the server's message without the driver's notes around it.
    if (error)
        *error = query.lastError().databaseText().simplified();
    return false;
}

// Gives 0 for a database without any recorded step and -1 if the version cannot be read; Migrate
// stops on the latter.
int CDatabase::SchemaVersion() {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Asking for the table first avoids a failing SELECT, which on PostgreSQL would also spoil the
    // transaction Migrate has open.
    if (!QSqlDatabase::database(m_connection, false).tables().contains(QStringLiteral("schema_migrations")))
        return 0;
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_migrations")) || !query.next())
        return -1;
    // MAX over an empty table is NULL, which converts to 0. A new database takes this way, as
    // Migrate creates the table just before.
    return query.value(0).toInt();
}

// All missing steps share one transaction, which works because both databases can roll back
// changes of tables. If step 5 fails on a database at version 3, step 4 is undone as well. Results
// of earlier Run calls must no longer be in use, as their statements are destroyed here.
bool CDatabase::Migrate(const QList<Migration>& steps, QString* error, QList<int>* applied) {
    if (m_connection.isEmpty()) {
        *error = QStringLiteral("no database open");
        return false;
    }
    // Statements kept from before would hold on to tables a step may change.
    m_statements.clear();
    const QString where = m_dialect == Dialect::SQLite ? m_file : QStringLiteral("the database");
    if (!Transaction()) {
        *error = QStringLiteral("cannot begin the migration of %1").arg(where);
        return false;
    }
    QString reason;
    // Instances starting together on one database take their turns; the lock ends with the transaction.
    const bool ready = (m_dialect == Dialect::SQLite ||
                        Exec(QStringLiteral("SELECT pg_advisory_xact_lock(7426)"), &reason)) &&
                       Exec(Pick("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
                                 " applied INTEGER NOT NULL)",
                                 "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
                                 " applied BIGINT NOT NULL)"),
                            &reason);
    // Read after the lock is held: an instance that had to wait sees the versions the first one
    // committed and skips those steps.
    const int current = ready ? SchemaVersion() : -1;
    if (current < 0) {
        Rollback();
        *error = QStringLiteral("cannot read the schema version of %1: %2").arg(where, reason);
        return false;
    }
    const int newest = steps.isEmpty() ? 0 : steps.constLast().version;
    // An older program could misread tables it does not know, so a database at version 6 is
    // refused when the last step here is 5.
    if (current > newest) {
        Rollback();
        *error = QStringLiteral("%1 has schema version %2, newer than this program's %3")
                     .arg(where)
                     .arg(current)
                     .arg(newest);
        return false;
    }
    // Collected apart from `applied`, so that the caller's list stays untouched unless the commit
    // succeeds.
    QList<int> done;
    for (const Migration& step : steps) {
        // With version 3 recorded, steps 1 to 3 are passed over and 4 and 5 run.
        if (step.version <= current)
            continue;
        const QStringList& statements = m_dialect == Dialect::SQLite ? step.sqlite : step.postgresql;
        bool ok = true;
        for (const QString& statement : statements)
            if (!Exec(statement, &reason)) {
                ok = false;
                break;
            }
        // Declared outside the branch so that the failure path can finish it before the rollback.
        QSqlQuery mark(QSqlDatabase::database(m_connection, false));
        if (ok) {
            // The mark goes into the same transaction as the step's own statements, so a step is
            // either done and recorded or neither.
            mark.prepare(QStringLiteral("INSERT INTO schema_migrations (version, applied) VALUES (?, ?)"));
            mark.addBindValue(step.version);
            mark.addBindValue(QDateTime::currentSecsSinceEpoch());
            ok = mark.exec();
            if (!ok)
                reason = mark.lastError().databaseText().simplified();
        }
        if (!ok) {
            mark.finish();
            Rollback();
            *error = QStringLiteral("migration %1 of %2 failed, nothing changed: %3")
                         .arg(step.version)
                         .arg(where, reason);
            return false;
        }
        done.append(step.version);
    }
    if (!Commit()) {
        // A failed commit leaves the object marked as inside a transaction; Rollback clears that.
        Rollback();
        *error = QStringLiteral("cannot commit the migration of %1").arg(where);
        return false;
    }
    // Empty when the schema was already current.
    if (applied)
        *applied = done;
    return true;
}

// Returns the value all instances share. If A stores its candidate first, B's insert does nothing
// and B reads A's value. An empty array means that no value could be read, so the caller must
// check for it.
QByteArray CDatabase::Secret(const QString& name, const QByteArray& candidate) {
    // The first instance's candidate wins; the others read it back.
    Run(QStringLiteral("INSERT INTO secrets (name, value) VALUES (?, ?) ON CONFLICT (name) DO NOTHING"),
        {name, candidate});
    // Read back even if the insert failed: a value stored earlier still serves.
    auto result = Run(QStringLiteral("SELECT value FROM secrets WHERE name = ?"), {name});
    return result.query.next() ? result.query.value(0).toByteArray() : QByteArray();
}

CDatabase::Result CDatabase::Run(const QString& sql, std::initializer_list<QVariant> values) {
    return Run(sql, QList<QVariant>(values));
}

// The answer refers to the cached statement of this SQL text. Read it to its end before running
// the same text again, since that run executes the same query object anew.
CDatabase::Result CDatabase::Run(const QString& sql, const QList<QVariant>& values) {
    Result result = RunOnce(sql, values);
    // A database server that restarted or dropped the connection is dialled again, once per
    // statement; inside a transaction the caller's rollback ends it instead.
    if (!result.ok && m_dialect == Dialect::PostgreSQL && !m_inTransaction && !IsConnected() && Reconnect())
        return RunOnce(sql, values);
    return result;
}

// Statements are kept by their exact text, so values belong in `values`, not in the SQL: texts
// that differ by a number would each add an entry.
CDatabase::Result CDatabase::RunOnce(const QString& sql, const QList<QVariant>& values) {
    auto cached = m_statements.find(sql);
    if (cached == m_statements.end()) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        // Rows can be read in one direction only, which spares Qt from keeping those already
        // passed.
        query->setForwardOnly(true);
        // A statement that cannot be prepared is not kept, so the next call tries again. The
        // result then carries an empty query, on which next() is simply false.
        if (!query->prepare(sql)) {
            NoteFailure(query->lastError());
            return Result(m_unprepared, false);
        }
        cached = m_statements.emplace(sql, std::move(query)).first;
    }
    QSqlQuery& query = *cached->second;
    // Positions count from 0 in the order of the question marks and overwrite the values of the
    // previous run, so `values` must have one entry for each mark.
    int position = 0;
    for (const QVariant& value : values)
        query.bindValue(position++, value);
    const bool ok = query.exec();
    // Three outcomes: a refused row gives a result that is not ok but touches no outage counter,
    // another error opens or prolongs an outage, and a success ends it.
    if (!ok && IsBrokenRule(query.lastError()))
        qCInfo(lcService).noquote() << "statement refused:" << query.lastError().databaseText().simplified();
    else if (!ok)
        NoteFailure(query.lastError());
    else
        NoteSuccess();
    return Result(query, ok);
}

// m_failures grows for the object's whole life, while m_failuresThisOutage starts again after each
// recovery.
void CDatabase::NoteFailure(const QSqlError& error) {
    ++m_failures;
    // The old value is tested: the first failure sees 0 and goes on to the log, the second sees 1
    // and is merely counted. Five failures in a row thus make one line here and a 5 in
    // NoteSuccess.
    if (m_failuresThisOutage++ > 0)
        return;
    m_outageSince = QDateTime::currentMSecsSinceEpoch();
    QString cause = error.databaseText().simplified();
    // An error raised by the driver itself may carry no text from the database, so its general
    // text stands in.
    if (cause.isEmpty())
        cause = error.text().simplified();
    qCWarning(lcService).noquote() << "database failed, answering 503 until it answers again:" << cause;
}

void CDatabase::NoteSuccess() {
    // The usual case, as this runs after each successful statement.
    if (m_failuresThisOutage == 0)
        return;
    qCWarning(lcService).noquote() << "database answers again after"
                                   << (QDateTime::currentMSecsSinceEpoch() - m_outageSince) << "ms and"
                                   << m_failuresThisOutage << "failed statements";
    m_failuresThisOutage = 0;
    m_outageSince = 0;
}

// Goes through Run, so a lost PostgreSQL connection is made anew on the way. MAX yields a row even
// from an empty table, hence no row means no answer.
bool CDatabase::Answers() {
    // Reads the schema's own table, so that a file that went away or a server that stopped shows.
    auto result = Run(QStringLiteral("SELECT MAX(version) FROM schema_migrations"));
    return result.ok && result.query.next();
}

// Makes a real round trip, as an open flag on this side would not show that the server hung up. It
// does not use Run, which calls it and would recurse; nor does it count as a failure.
bool CDatabase::IsConnected() {
    QSqlQuery probe(QSqlDatabase::database(m_connection, false));
    return probe.exec(QStringLiteral("SELECT 1"));
}

bool CDatabase::Reconnect() {
    // Results still held refer to the old statements: those stay alive, out of the way.
    for (auto& [sql, statement] : m_statements)
        m_retired.push_back(std::move(statement));
    // The loop left null pointers in the map, which RunOnce would dereference; empty, it has the
    // statements prepared again on the new connection.
    m_statements.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Qt keeps the host, user, password and options under the connection's name, so open() dials
    // with the settings Connect made.
    db.close();
    if (!db.open()) {
        NoteFailure(db.lastError());
        return false;
    }
    QString ignored;
    // Session settings ended with the old connection and are set again as in Connect. A failure is
    // ignored, as it would only let more notices through.
    Exec(QStringLiteral("SET client_min_messages TO warning"), &ignored);
    qCInfo(lcService) << "database connection lost and made anew";
    return true;
}

// On success m_inTransaction stays set until Commit succeeds or Rollback is called, and meanwhile
// Run does not reconnect.
bool CDatabase::Transaction() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    m_inTransaction = db.transaction();
    // A server that restarted is dialled again before the transaction, as a statement would be.
    if (!m_inTransaction && m_dialect == Dialect::PostgreSQL && !IsConnected() && Reconnect())
        m_inTransaction = db.transaction();
    if (!m_inTransaction)
        NoteFailure(db.lastError());
    return m_inTransaction;
}

// After a failure the transaction still counts as open, so the caller has to call Rollback, as
// Migrate does.
bool CDatabase::Commit() {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const bool ok = db.commit();
    if (ok)
        m_inTransaction = false;
    else
        NoteFailure(db.lastError());
    return ok;
}

// Clears the mark whatever the database answers: if the connection is gone, the server has dropped
// the transaction anyway, and the next Run may dial again.
void CDatabase::Rollback() {
    QSqlDatabase::database(m_connection, false).rollback();
    m_inTransaction = false;
}

// Starts the thread but does not connect; that waits for the first job, so a server that is down
// does not hinder construction.
CDatabaseThread::CDatabaseThread(QString target, QString passwordFile)
    : m_target(std::move(target)), m_passwordFile(std::move(passwordFile)) {
    m_thread.reset(QThread::create([this] { Work(); }));
    m_thread->start();
}

// The job in progress is finished, those still queued are dropped and their `done` is not called.
// Waiting can take as long as that job does, including a connection attempt.
CDatabaseThread::~CDatabaseThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread->wait();
}

// Returns at once. `done` later runs in the thread of `context` with the first column of the first
// row. Jobs run one after another in the order they were queued.
void CDatabaseThread::Run(QObject* context, const QString& sql, const QList<QVariant>& values,
                          std::function<void(bool ok, const QString& value)> done) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({context, sql, values, std::move(done)});
    }
    m_wake.notify_one();
}

void CDatabaseThread::Work() {
    // Made, used and closed on this thread only, as Qt SQL wants.
    std::unique_ptr<CDatabase> db;
    bool unreachable = false; // told once an outage
    for (;;) {
        // Taken out of the queue under the lock but run without it, so that callers of Run do not
        // wait for the database.
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Tested before the queue, so a stop wins over waiting jobs.
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Reached with the first job and again with each job after a failed attempt, so every job
        // during such an outage makes its own attempt.
        if (!db) {
            db = std::make_unique<CDatabase>();
            QString error;
            if (!db->Connect(m_target, m_passwordFile, &error)) {
                // Counted here because the object that failed is thrown away below, and a failed
                // Connect does not count itself.
                ++m_failures;
                if (!unreachable)
                    qCWarning(lcService).noquote()
                        << "database failed, answering 503 until it answers again:" << error;
                db.reset();
            }
            // Stays true from one failed attempt to the next, so just the first one is logged; a
            // connection that stands clears it.
            unreachable = !db;
        }
        bool ok = false;
        QString value;
        if (db) {
            // Adds what this job alone caused. With the PostgreSQL server gone that is 2: the
            // failed statement and the failed attempt to reconnect.
            const quint64 before = db->Failures();
            auto result = db->Run(job.sql, job.values);
            m_failures += db->Failures() - before;
            // A statement that succeeds without giving a row also reports false, so jobs need SQL
            // that answers with one, such as a SELECT or an INSERT with RETURNING. The value is
            // copied out because the result does not leave this block.
            ok = result.ok && result.query.next();
            if (ok)
                value = result.query.value(0).toString();
        }
        // Posted to the context, so dropped with it; the destructor waits for this thread before the
        // context goes.
        QMetaObject::invokeMethod(
            job.context, [done = std::move(job.done), ok, value] { done(ok, value); }, Qt::QueuedConnection);
    }
}

} // namespace tavo::webservice
