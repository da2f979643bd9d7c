// The service's one SQLite file, created with its tables on first start; prepared statements only,
// each prepared once and reused.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <unordered_map>

namespace tavo::webservice {

class CDatabase {
public:
    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens (creating when missing, readable by the owner only) the file and its tables; false with
    // `error` set on failure.
    bool Open(const QString& file, QString* error);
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

    bool Transaction();
    bool Commit();
    void Rollback();

private:
    class CCheckpointer;
    QString m_connection;
    QString m_file;
    std::unique_ptr<CCheckpointer> m_checkpointer;
    // By pointer: a result keeps its statement while the next one is prepared.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    QSqlQuery m_unprepared; // stands in for a statement that could not be prepared
};

} // namespace tavo::webservice
