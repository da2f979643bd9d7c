// The service's one SQLite file, created with its tables on first start; prepared statements only.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace tavo::webservice {

class CDatabase {
public:
    CDatabase() = default;
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens (creating when missing) the file and its tables; false with `error` set on failure.
    bool Open(const QString& file, QString* error);

    // Prepares `sql` and binds `values` to its "?" placeholders in order; the query has run
    // when ok() of the result is true. A failure is logged without the bound values.
    struct Result {
        QSqlQuery query;
        bool ok = false;
    };
    Result Run(const QString& sql, std::initializer_list<QVariant> values = {});

    bool Transaction();
    bool Commit();
    void Rollback();

private:
    QString m_connection;
};

} // namespace tavo::webservice
