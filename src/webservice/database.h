// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The service's storage: an SQLite file (the default) or a PostgreSQL database shared by several
// instances. Its schema is made and upgraded by numbered migrations; prepared statements only, each
// prepared once and reused.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class QObject;
class QSqlError;
class QThread;

namespace tavo::webservice {

// One step of the schema, in each dialect. Steps are numbered from 1 without gaps and never change
// once released: a later change is a new step.
struct Migration {
    int version;
    QStringList sqlite;
    QStringList postgresql;
};

// The steps that make the current schema.
const QList<Migration>& Migrations();

class CDatabase {
public:
    enum class Dialect { SQLite, PostgreSQL };

    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects and brings the schema up to date; false with `error` set on failure. `target` is a file
    // (created when missing, readable by the owner only) or postgresql://USER@HOST:PORT/NAME, whose
    // password is the first line of `passwordFile`.
    bool Open(const QString& target, QString* error, const QString& passwordFile = {});
    // Open without the migrations.
    bool Connect(const QString& target, const QString& passwordFile, QString* error);
    // Runs the steps of `steps` beyond the stored version, all in one transaction: when one fails,
    // the database stays as it was. `applied` receives the versions run.
    bool Migrate(const QList<Migration>& steps, QString* error, QList<int>* applied = nullptr);
    // The last step run; 0 for a database without the schema's version table.
    int SchemaVersion();

    Dialect GetDialect() const { return m_dialect; }
    // Whether other instances may write to the same database.
    bool IsShared() const { return m_dialect == Dialect::PostgreSQL; }
    // The statement in this database's dialect.
    QString Pick(const char* sqlite, const char* postgresql) const {
        return QString::fromLatin1(m_dialect == Dialect::SQLite ? sqlite : postgresql);
    }
    // Moves the log's checkpoints, and their syncs to disk, to a thread of their own, so that no
    // request waits for the disk. Call after Open.
    void CheckpointInBackground();

    // Binds `values` to the "?" placeholders of `sql` in order and runs it; the query has run when
    // `ok` is true. A failure is logged without the bound values. The statement is prepared on
    // first use and kept; the result lets go of it when it goes, so read what you need before.
    struct Result {
        QSqlQuery& query;
        bool ok = false;
        Result(QSqlQuery& q, bool succeeded) : query(q), ok(succeeded) {}
        Result(Result&& other) noexcept : query(other.query), ok(other.ok) { other.m_live = false; }
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        Result& operator=(Result&&) = delete;
        ~Result() {
            if (m_live)
                query.finish(); // a half-read SELECT would otherwise hold its read lock
        }

    private:
        bool m_live = true;
    };
    Result Run(const QString& sql, std::initializer_list<QVariant> values = {});
    Result Run(const QString& sql, const QList<QVariant>& values);

    // The stored secret `name`, made from `candidate` when there is none yet; empty on failure.
    QByteArray Secret(const QString& name, const QByteArray& candidate);

    // Runs a statement that is not kept, such as a schema change.
    bool Exec(const QString& sql, QString* error = nullptr);

    bool Transaction();
    bool Commit();
    void Rollback();

    // Statements that failed because the database did not answer as a database should: it was
    // stopped, unreachable, full or damaged. A broken rule (a name taken meanwhile) does not count.
    // A request that saw one answers "unavailable", never as if the rows were not there.
    quint64 Failures() const { return m_failures; }
    // Whether the database answers a statement now; for the health check.
    bool Answers();

private:
    // The first failure of an outage is logged with its cause, the end of the outage with its count.
    void NoteFailure(const QSqlError& error);
    void NoteSuccess();
    class CCheckpointer;
    bool OpenSqlite(const QString& file, QString* error);
    Result RunOnce(const QString& sql, const QList<QVariant>& values);
    bool IsConnected();
    bool Reconnect();
    Dialect m_dialect = Dialect::SQLite;
    QString m_connection;
    QString m_file;
    std::unique_ptr<CCheckpointer> m_checkpointer;
    // By pointer: a result keeps its statement while the next one is prepared.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    std::vector<std::unique_ptr<QSqlQuery>> m_retired; // of connections made anew
    QSqlQuery m_unprepared;                            // stands in for a statement that could not be prepared
    bool m_inTransaction = false;
    quint64 m_failures = 0;
    quint64 m_failuresThisOutage = 0;
    qint64 m_outageSince = 0; // ms since the epoch; 0 while the database answers
};

// A connection of its own on a thread of its own: statements run there one after the other while the
// caller's loop goes on, and each result comes back on the caller's thread.
class CDatabaseThread {
public:
    // Connects on first use to `target` (as CDatabase::Connect takes it), again after a failed attempt.
    CDatabaseThread(QString target, QString passwordFile);
    // Waits for the statement under way; the results not yet delivered are dropped.
    ~CDatabaseThread();
    CDatabaseThread(const CDatabaseThread&) = delete;
    CDatabaseThread& operator=(const CDatabaseThread&) = delete;

    // Runs `sql` with `values`; `done` gets whether it ran and the first value of its first row, on the
    // thread of `context`, unless `context` has gone by then.
    void Run(QObject* context, const QString& sql, const QList<QVariant>& values,
             std::function<void(bool ok, const QString& value)> done);
    // Statements that failed as the database did not answer, and failed attempts to connect.
    quint64 Failures() const { return m_failures.load(); }

private:
    struct Job {
        QObject* context;
        QString sql;
        QList<QVariant> values;
        std::function<void(bool, const QString&)> done;
    };
    void Work();
    QString m_target;
    QString m_passwordFile;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::atomic<quint64> m_failures{0};
    std::unique_ptr<QThread> m_thread;
};

} // namespace tavo::webservice
