// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import of every stored row.
#include "webservice/dump.h"

#include "webservice/config.h"
#include "webservice/database.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

namespace tavo::webservice {

namespace {

// ImportRows compares this text exactly with the header's "format" value, so changing it makes the
// dumps already written unreadable to this program.
constexpr const char* kFormat = "tavo-webservice dump";
// Checked for equality on import, so a dump with a higher or a lower number is refused alike.
constexpr int kFormatVersion = 1;

// Decides the JSON form of a column: Text is a string, Integer a number, Bytes a Base64 string.
// ToJson and FromJson must agree on each.
enum class Type { Text, Integer, Bytes };

struct Column {
    const char* name;
    Type type;
};

// The names and the order are pasted into statements as text, since placeholders can only stand
// for values; they must therefore stay constants of this program. The one column list drives the
// SELECT, the JSON keys and the INSERT.
struct Table {
    const char* name;
    QList<Column> columns;
    // The ORDER BY terms, which give the rows a repeatable order in the dump. For tokens, the
    // digest settles the order of those created at the same moment.
    const char* order;
};

// Every table with every column; the limit counters and the addresses names logged in from travel
// too, so a move does not reset them.
const QList<Table>& Tables() {
    // A table or column that is not listed here is left out of the dump. Adding a column also
    // makes older dumps of that table fail to import, because FromJson refuses a missing value.
    static const QList<Table> tables = {
        {"users",
         {{"name", Type::Text},
          {"salt", Type::Bytes},
          {"hash", Type::Bytes},
          {"iterations", Type::Integer},
          {"moderator", Type::Integer},
          {"points", Type::Integer},
          {"created", Type::Integer}},
         "name"},
        {"tokens",
         {{"digest", Type::Bytes}, {"name", Type::Text}, {"created", Type::Integer}},
         "created, digest"},
        {"listings", {{"ip", Type::Text}, {"name", Type::Text}, {"listed", Type::Integer}}, "ip"},
        {"guestbook",
         {{"id", Type::Integer},
          {"owner", Type::Text},
          {"author", Type::Text},
          {"text", Type::Text},
          {"created", Type::Integer},
          {"reported", Type::Integer}},
         "id"},
        {"limits",
         {{"kind", Type::Text},
          {"subject", Type::Text},
          {"started", Type::Integer},
          {"count", Type::Integer}},
         "kind, subject"},
        {"logins", {{"name", Type::Text}, {"address", Type::Text}, {"last", Type::Integer}}, "name, address"},
    };
    return tables;
}

// The pointer leads into the static list and stays valid. An unknown name, or the empty one that a
// row without "table" yields, gives null. Import takes table names for its SQL from the entry
// found, not from the dump's text.
const Table* FindTable(const QString& name) {
    for (const Table& table : Tables())
        if (name == QLatin1String(table.name))
            return &table;
    return nullptr;
}

// Keeps the order of `columns`, on which the value(i) calls of the export and the bound values of
// the import rely. For listings it gives "ip, name, listed".
QString ColumnList(const Table& table) {
    QStringList names;
    for (const Column& column : table.columns)
        names << QLatin1String(column.name);
    return names.join(QStringLiteral(", "));
}

// A database NULL comes out as empty text or 0, not as JSON null, which FromJson would refuse.
QJsonValue ToJson(const QVariant& value, Type type) {
    switch (type) {
    case Type::Text:
        return value.toString();
    case Type::Integer:
        return value.toLongLong();
    case Type::Bytes:
        return QString::fromLatin1(value.toByteArray().toBase64());
    }
    return {};
}

// Sets `value` only on success. A key absent from the row arrives as an undefined JSON value,
// which is neither string nor number, and so is refused like a wrong type.
bool FromJson(const QJsonValue& json, Type type, QVariant* value) {
    switch (type) {
    case Type::Text:
        if (!json.isString())
            return false;
        *value = json.toString();
        return true;
    case Type::Integer: {
        if (!json.isDouble())
            return false;
        const double number = json.toDouble();
        // Refuses fractions: 2.5 becomes 2 as an integer, and 2 differs from 2.5.
        if (number != static_cast<double>(static_cast<qint64>(number)))
            return false;
        *value = static_cast<qint64>(number);
        return true;
    }
    case Type::Bytes: {
        if (!json.isString())
            return false;
        // By default Qt skips characters that are not Base64; aborting instead keeps a damaged
        // salt, hash or digest from being stored in altered form.
        const auto decoded = QByteArray::fromBase64Encoding(json.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        *value = *decoded;
        return true;
    }
    }
    return false;
}

// Compact JSON escapes line breaks inside strings, so a guestbook text of several lines still
// takes one line and the import can read line by line. Success may only mean that the bytes are
// buffered; the caller still has to flush or commit the file.
bool WriteLine(QIODevice& out, const QJsonObject& object) {
    return out.write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n') >= 0;
}

// Needs the caller's transaction: a failure midway leaves the rows inserted so far for ImportDump
// to roll back. Rows arrive with their ids, which does not advance PostgreSQL's sequence, so the
// last step sets it. With 41 as the highest id, setval gets 42 and, its last argument being false,
// the next entry takes 42 itself; an empty guestbook starts at 1.
bool ImportRows(CDatabase& db, QIODevice& in, QString* error) {
    for (const Table& table : Tables()) {
        auto count = db.Run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table.name)));
        if (!count.ok || !count.query.next()) {
            *error = QStringLiteral("cannot read table %1").arg(QLatin1String(table.name));
            return false;
        }
        if (count.query.value(0).toLongLong() != 0) {
            *error = QStringLiteral("table %1 is not empty: import only into a new database")
                         .arg(QLatin1String(table.name));
            return false;
        }
    }
    // A line that is not JSON yields an empty object, whose format is the empty string, so it
    // fails the comparison below.
    const QJsonDocument header = QJsonDocument::fromJson(in.readLine());
    if (header.object().value(QLatin1String("format")).toString() != QLatin1String(kFormat)) {
        *error = QStringLiteral("not a dump of this service");
        return false;
    }
    if (header.object().value(QLatin1String("version")).toInt() != kFormatVersion) {
        *error = QStringLiteral("a dump of format version %1, this program reads %2")
                     .arg(header.object().value(QLatin1String("version")).toInt())
                     .arg(kFormatVersion);
        return false;
    }
    qint64 lineNumber = 1;
    while (!in.atEnd()) {
        ++lineNumber;
        const QByteArray line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError parseError{};
        const QJsonObject row = QJsonDocument::fromJson(line, &parseError).object();
        const Table* table = FindTable(row.value(QLatin1String("table")).toString());
        if (parseError.error != QJsonParseError::NoError || !table) {
            *error = QStringLiteral("line %1: not a row of a known table").arg(lineNumber);
            return false;
        }
        QStringList marks;
        QList<QVariant> values;
        for (const Column& column : table->columns) {
            QVariant value;
            if (!FromJson(row.value(QLatin1String(column.name)), column.type, &value)) {
                *error = QStringLiteral("line %1: column %2 missing or of the wrong type")
                             .arg(lineNumber)
                             .arg(QLatin1String(column.name));
                return false;
            }
            values.append(value);
            marks << QStringLiteral("?");
        }
        // For listings this is "INSERT INTO listings (ip, name, listed) VALUES (?,?,?)". The text
        // is the same for each row of a table, so Run can reuse its prepared statement.
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table->name), ColumnList(*table), marks.join(QLatin1Char(',')));
        if (!db.Run(sql, values).ok) {
            *error = QStringLiteral("line %1: the database refused the row").arg(lineNumber);
            return false;
        }
    }
    // New entries go on from the highest number imported.
    if (db.GetDialect() == CDatabase::Dialect::PostgreSQL &&
        !db.Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('guestbook', 'id'),"
                                " COALESCE((SELECT MAX(id) FROM guestbook), 0) + 1, false)"),
                 error))
        return false;
    return true;
}

} // namespace

// On failure `out` may already hold part of the dump, which the caller must discard.
bool ExportDump(CDatabase& db, QIODevice& out, QString* error) {
    QJsonObject header{{QStringLiteral("format"), QLatin1String(kFormat)},
                       {QStringLiteral("version"), kFormatVersion},
                       {QStringLiteral("schema"), db.SchemaVersion()}};
    if (!WriteLine(out, header)) {
        *error = QStringLiteral("cannot write the dump");
        return false;
    }
    // One transaction, so that the dump is one moment's state even while the service runs.
    if (!db.Transaction()) {
        *error = QStringLiteral("cannot begin reading the database");
        return false;
    }
    for (const Table& table : Tables()) {
        auto result =
            db.Run(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                       .arg(ColumnList(table), QLatin1String(table.name), QLatin1String(table.order)));
        if (!result.ok) {
            db.Rollback();
            *error = QStringLiteral("cannot read table %1").arg(QLatin1String(table.name));
            return false;
        }
        while (result.query.next()) {
            QJsonObject row{{QStringLiteral("table"), QLatin1String(table.name)}};
            for (int i = 0; i < table.columns.size(); ++i)
                row.insert(QLatin1String(table.columns[i].name),
                           ToJson(result.query.value(i), table.columns[i].type));
            if (!WriteLine(out, row)) {
                db.Rollback();
                *error = QStringLiteral("cannot write the dump");
                return false;
            }
        }
    }
    // The transaction only read, so rolling it back ends it without losing anything.
    db.Rollback();
    return true;
}

// `error` must be empty on entry: Commit reports no text of its own, and an empty string
// afterwards is how its failure is recognised.
bool ImportDump(CDatabase& db, QIODevice& in, QString* error) {
    if (!db.Transaction()) {
        *error = QStringLiteral("cannot begin the import");
        return false;
    }
    if (!ImportRows(db, in, error) || !db.Commit()) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot commit the import");
        db.Rollback();
        return false;
    }
    return true;
}

// Returns the exit code: 0 for success, 1 for a failure, 2 for wrong arguments.
int RunDatabaseCommand(const Config& config, const QStringList& args, QTextStream& out, QTextStream& err) {
    const bool migrate = args.size() == 1 && args[0] == QLatin1String("migrate");
    const bool exporting = args.size() == 2 && args[0] == QLatin1String("export");
    const bool importing = args.size() == 2 && args[0] == QLatin1String("import");
    if (!migrate && !exporting && !importing) {
        err << "usage: migrate | export FILE | export - | import FILE" << Qt::endl;
        return 2;
    }
    if (config.databaseFile.isEmpty()) {
        err << "no database configured" << Qt::endl;
        return 1;
    }
    CDatabase db;
    QString error;
    QList<int> applied;
    // The two halves of Open are called separately to learn which migrations ran. Exports and
    // imports pass here too, so the tables are at the current schema before rows are read or
    // written.
    if (!db.Connect(config.databaseFile, config.databasePasswordFile, &error) ||
        !db.Migrate(Migrations(), &error, &applied)) {
        err << error << Qt::endl;
        return 1;
    }
    if (migrate) {
        for (int version : applied)
            out << "applied migration " << version << '\n';
        out << "schema version " << db.SchemaVersion() << Qt::endl;
        return 0;
    }
    if (exporting && args[1] == QLatin1String("-")) {
        // To standard output, for a pipe to a backup elsewhere; the messages go to standard error.
        QFile file;
        // The flush brings out write errors that buffering would hide until after success was
        // reported. An empty `error` means that the open or the flush failed.
        if (!file.open(stdout, QIODevice::WriteOnly) || !ExportDump(db, file, &error) || !file.flush()) {
            err << (error.isEmpty() ? QStringLiteral("cannot write to standard output") : error) << Qt::endl;
            return 1;
        }
        err << "exported to standard output" << Qt::endl;
        return 0;
    }
    if (exporting) {
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed export leaves an earlier dump in place.
        QSaveFile file(args[1]);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            err << "cannot write " << args[1] << Qt::endl;
            return 1;
        }
        // The dump holds hashes and token digests: private to its owner like the database.
        if (!ExportDump(db, file, &error) || !file.commit()) {
            err << (error.isEmpty() ? QStringLiteral("cannot write %1").arg(args[1]) : error) << Qt::endl;
            return 1;
        }
        out << "exported to " << args[1] << Qt::endl;
        return 0;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args[1] << Qt::endl;
        return 1;
    }
    if (!ImportDump(db, file, &error)) {
        err << "import failed, nothing changed: " << error << Qt::endl;
        return 1;
    }
    out << "imported " << args[1] << Qt::endl;
    return 0;
}

} // namespace tavo::webservice
