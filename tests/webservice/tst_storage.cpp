// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The stored data on SQLite and on PostgreSQL: the schema's steps, moving a community from one
// database to another, and one PostgreSQL database written by several connections at once.
#include "../support/pgcluster.h"
#include "webservice/accounts.h"
#include "webservice/config.h"
#include "webservice/database.h"
#include "webservice/dump.h"
#include "webservice/guestbook.h"
#include "webservice/limits.h"
#include "webservice/listings.h"
#include "webservice/secrets.h"
#include "webservice/service.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <thread>

using namespace tavo;
using namespace tavo::webservice;

namespace {

// Filler of 16 and 32 bytes that differs by seed: 'a' gives a salt of a's and a hash of b's.
// Nothing is hashed, so adding players costs no time.
PasswordHash SomeHash(char seed) {
    return {QByteArray(16, seed), QByteArray(32, static_cast<char>(seed + 1)), kMinPbkdf2Iterations};
}

// A failed export comes back as its error text in place of the dump, so the reason appears in the
// output of the comparison that uses it.
QByteArray Dump(CDatabase& db) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!ExportDump(db, buffer, &error))
        return "export failed: " + error.toUtf8();
    return buffer.data();
}

// The rows of a dump without its header.
QList<QByteArray> Rows(const QByteArray& dump) {
    QList<QByteArray> lines = dump.split('\n');
    if (!lines.isEmpty())
        lines.removeFirst();
    // The dump ends with a newline, so splitting leaves an empty piece behind that would be
    // counted as a row.
    lines.removeAll(QByteArray());
    return lines;
}

// A table name cannot be bound as a value, so it is put into the statement as text; pass literals
// from this file. A query that fails or has no row gives -1, which no real count equals.
int Count(CDatabase& db, const char* table) {
    auto result = db.Run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    return result.query.next() ? result.query.value(0).toInt() : -1;
}

} // namespace

// One PostgreSQL cluster serves the whole run, while init gives every test and every data row a
// fresh directory for its SQLite files. Tests ask NewTarget for an empty database and open it with
// OpenTarget; where the cluster could not start, the PostgreSQL cases are skipped and the SQLite
// ones still run.
class TestStorage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void filesOfEarlierBuildsKeepEveryRow();
    void failedMigrationChangesNothing_data();
    void failedMigrationChangesNothing();
    void newerSchemaRefused_data();
    void newerSchemaRefused();
    void dumpMovesEveryRow_data();
    void dumpMovesEveryRow();
    void importRefusedChangesNothing_data();
    void importRefusedChangesNothing();
    void loginAddressesMoveWithTheDump();
    void tokensKeptPerPlayer_data();
    void tokensKeptPerPlayer();
    void passwordFileMustBePrivate();
    void concurrentPointsAllCount();
    void limitTakenByManyAtOnce_data();
    void limitTakenByManyAtOnce();
    void connectionMadeAnewAfterRestart();

private:
    // A new, empty database of `backend` ("sqlite" or "postgresql"); skips the test without PostgreSQL.
    QString NewTarget(const QString& backend);
    bool OpenTarget(CDatabase& db, const QString& target, QString* error = nullptr);
    // Uses the checking macros, so a failed check ends this function and marks the running test as
    // failed.
    void Populate(CDatabase& db, QString* token);

    // Replaced before each test and each data row, which deletes the files of the one before.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::CPostgresCluster> m_cluster;
    // Empty while the cluster is running, otherwise the reason it is not. The tests read it to
    // decide whether to skip.
    QString m_clusterProblem;
    // Counts up over the whole run, so a source and a target made in one test get different file
    // names.
    int m_files = 0;
};

void TestStorage::initTestCase() {
    // The statements that are meant to fail would fill the output.
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.warning=false"));
    m_cluster = std::make_unique<test::CPostgresCluster>();
    m_clusterProblem = m_cluster->Start();
    // A missing PostgreSQL is reported but does not fail the run, so the tests can be used on a
    // machine without it.
    if (!m_clusterProblem.isEmpty())
        qWarning("PostgreSQL cases skipped: %s", qPrintable(m_clusterProblem));
}

void TestStorage::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Gives a file path for SQLite and an address beginning with "postgresql:" for the cluster;
// OpenTarget tells the two apart by that beginning. An empty result means there is no database,
// and NEW_TARGET decides whether that is a skip or a failure.
QString TestStorage::NewTarget(const QString& backend) {
    // The file does not exist yet; opening it through CDatabase creates it together with the
    // tables.
    if (backend == QLatin1String("sqlite"))
        return m_dir->filePath(QStringLiteral("db%1.sqlite").arg(++m_files));
    if (!m_clusterProblem.isEmpty())
        return {};
    QString error;
    const QString target = m_cluster->NewDatabase(&error);
    if (target.isEmpty())
        qWarning("cannot make a database: %s", qPrintable(error));
    return target;
}

// A caller that does not want the error text may leave the pointer out. The password file goes
// along for PostgreSQL targets only.
bool TestStorage::OpenTarget(CDatabase& db, const QString& target, QString* error) {
    QString ignored;
    return db.Open(target, error ? error : &ignored,
                   target.startsWith(QLatin1String("postgresql:")) ? m_cluster->PasswordFile() : QString());
}

// A macro because QSKIP and QVERIFY return from the function they stand in: inside a helper they
// would leave the helper and the test would go on. An empty target with a known cluster problem
// skips, and one without fails. It declares a variable and expands to several statements, so it
// needs a line of its own in a block.
#define NEW_TARGET(var, backend)                                                                             \
    const QString var = NewTarget(backend);                                                                  \
    if (var.isEmpty() && !m_clusterProblem.isEmpty())                                                        \
        QSKIP(qPrintable(m_clusterProblem));                                                                 \
    QVERIFY(!var.isEmpty())

// Players, tokens, listings, entries and counters through the service's own stores.
void TestStorage::Populate(CDatabase& db, QString* token) {
    CAccounts accounts(db, kMinPbkdf2Iterations, 168);
    QCOMPARE(accounts.AddHashed(QStringLiteral("Alice"), SomeHash('a'), false), CAccounts::AddResult::Added);
    QCOMPARE(accounts.AddHashed(QStringLiteral("Bob7"), SomeHash('b'), true), CAccounts::AddResult::Added);
    QCOMPARE(accounts.AddHashed(QStringLiteral("carol"), SomeHash('c'), false), CAccounts::AddResult::Added);
    QVERIFY(accounts.AddPoints(QStringLiteral("Alice"), 12));
    QVERIFY(accounts.AddPoints(QStringLiteral("Bob7"), 3));
    *token = accounts.IssueToken(QStringLiteral("Alice"));
    QVERIFY(!token->isEmpty());
    QVERIFY(!accounts.IssueToken(QStringLiteral("Bob7")).isEmpty());
    CListings listings(db, 24);
    QVERIFY(listings.Insert(QStringLiteral("127.0.0.1"), QStringLiteral("Alice")));
    QVERIFY(listings.Insert(QStringLiteral("127.0.0.2"), QStringLiteral("Bob7")));
    CGuestbook guestbook(db);
    // A line break, an apostrophe and umlauts in the text: a dump holds one row per line, so the
    // break has to be escaped on the way out and restored on the way in.
    QVERIFY(guestbook.Add(QStringLiteral("Alice"), QStringLiteral("Bob7"),
                          QStringLiteral("Hallo\nwie geht's? \u00e4\u00f6\u00fc")));
    // Written to "alice" on purpose: it belongs to the same guestbook as the entry for "Alice",
    // and dumpMovesEveryRow expects two entries there after the move.
    QVERIFY(guestbook.Add(QStringLiteral("alice"), QStringLiteral("carol"), QStringLiteral("Gut gespielt")));
    QVERIFY(guestbook.Add(QStringLiteral("Bob7"), QStringLiteral("Alice"), QStringLiteral("Revanche!")));
    // Marks Bob7's entry as reported, while Alice's stay unreported. Both states are looked up
    // again after the move.
    QVERIFY(guestbook.TakeUnreported(QStringLiteral("Bob7")));
    Config config;
    CLimits limits(db, config);
    // Three counts make two rows, because the second one for the same kind and address raises the
    // existing counter.
    limits.Count(CLimits::Kind::LoginsPerName, QStringLiteral("Alice"));
    limits.Count(CLimits::Kind::LoginsPerAddress, QStringLiteral("127.0.0.5"));
    limits.Count(CLimits::Kind::LoginsPerAddress, QStringLiteral("127.0.0.5"));
}

// A file as the builds before the schema's steps made it: the tables without their version.
void TestStorage::filesOfEarlierBuildsKeepEveryRow() {
    const QString file = m_dir->filePath(QStringLiteral("earlier.sqlite"));
    {
        // Goes past CDatabase, which would write the schema's version. The inner block ends the
        // life of query and connection before removeDatabase, as Qt requires.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        raw.setDatabaseName(file);
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        for (const char* statement : {
                 "CREATE TABLE users (name TEXT NOT NULL UNIQUE COLLATE NOCASE, salt BLOB NOT NULL,"
                 " hash BLOB NOT NULL, iterations INTEGER NOT NULL, moderator INTEGER NOT NULL DEFAULT 0,"
                 " points INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL)",
                 "CREATE TABLE tokens (digest BLOB PRIMARY KEY, name TEXT NOT NULL, created INTEGER NOT "
                 "NULL)",
                 "CREATE INDEX tokens_by_name ON tokens (name, created)",
                 "CREATE TABLE listings (ip TEXT PRIMARY KEY, name TEXT NOT NULL, listed INTEGER NOT NULL)",
                 "CREATE TABLE guestbook (id INTEGER PRIMARY KEY, owner TEXT NOT NULL COLLATE NOCASE,"
                 " author TEXT NOT NULL, text TEXT NOT NULL, created INTEGER NOT NULL,"
                 " reported INTEGER NOT NULL DEFAULT 0)",
                 "CREATE INDEX guestbook_by_owner ON guestbook (owner, reported)",
                 "CREATE TABLE limits (kind TEXT NOT NULL, subject TEXT NOT NULL, started INTEGER NOT NULL,"
                 " count INTEGER NOT NULL, PRIMARY KEY (kind, subject))",
                 "INSERT INTO users VALUES ('Alice', x'00112233', x'44556677', 120000, 1, 42, 1700000000)",
                 "INSERT INTO users VALUES ('bob', x'0a0b', x'0c0d', 200000, 0, 0, 1700000001)",
                 "INSERT INTO tokens VALUES (x'deadbeef', 'Alice', 1700000002)",
                 "INSERT INTO listings VALUES ('127.0.0.1', 'Alice', 1700000003)",
                 "INSERT INTO guestbook VALUES (7, 'Alice', 'bob', 'Servus', 1700000004, 1)",
                 "INSERT INTO limits VALUES ('failed logins per name', 'bob', 1700000005, 3)",
             })
            QVERIFY2(query.exec(QLatin1String(statement)), statement);
        // Releases the last statement, so that the file is not held when the connection closes.
        query.finish();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));

    CDatabase db;
    QString error;
    // Opening is what brings the tables up to date; no separate migration call is needed.
    QVERIFY2(db.Open(file, &error), qPrintable(error));
    QCOMPARE(db.SchemaVersion(), Migrations().constLast().version);
    // The keys of a row come in alphabetical order and binary columns in base64: the salt
    // x'00112233' becomes ABEiMw==. The entry has to keep its id 7, its reported mark and its
    // time, and the rows follow table by table.
    const QList<QByteArray> expected = {
        R"({"created":1700000000,"hash":"RFVmdw==","iterations":120000,"moderator":1,"name":"Alice","points":42,"salt":"ABEiMw==","table":"users"})",
        R"({"created":1700000001,"hash":"DA0=","iterations":200000,"moderator":0,"name":"bob","points":0,"salt":"Cgs=","table":"users"})",
        R"({"created":1700000002,"digest":"3q2+7w==","name":"Alice","table":"tokens"})",
        R"({"ip":"127.0.0.1","listed":1700000003,"name":"Alice","table":"listings"})",
        R"({"author":"bob","created":1700000004,"id":7,"owner":"Alice","reported":1,"table":"guestbook","text":"Servus"})",
        R"({"count":3,"kind":"failed logins per name","started":1700000005,"subject":"bob","table":"limits"})",
    };
    QCOMPARE(Rows(Dump(db)), expected);
    // The names stay unique regardless of case.
    CAccounts accounts(db, kMinPbkdf2Iterations, 168);
    // The file holds "bob", so the upper-case spelling must count as the same player after the
    // upgrade too.
    QCOMPARE(accounts.AddHashed(QStringLiteral("BOB"), SomeHash('x'), false), CAccounts::AddResult::Exists);
}

void TestStorage::failedMigrationChangesNothing_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("step"); // the same statements on both
    // Fails before it has changed anything.
    const QStringList firstFails = {QStringLiteral("ALTER TABLE nowhere ADD COLUMN x INTEGER")};
    // Three statements succeed before the last one fails, because users already has a column
    // points. By then there are a new table, a row in it and changed points to undo.
    const QStringList laterFails = {QStringLiteral("CREATE TABLE extra (x INTEGER)"),
                                    QStringLiteral("INSERT INTO extra VALUES (1)"),
                                    QStringLiteral("UPDATE users SET points = 99"),
                                    QStringLiteral("ALTER TABLE users ADD COLUMN points INTEGER")};
    for (const char* backend : {"sqlite", "postgresql"}) {
        QTest::addRow("%s, first statement fails", backend) << QString::fromLatin1(backend) << firstFails;
        QTest::addRow("%s, fails after changing tables and rows", backend)
            << QString::fromLatin1(backend) << laterFails;
    }
}

void TestStorage::failedMigrationChangesNothing() {
    QFETCH(QString, backend);
    QFETCH(QStringList, step);
    NEW_TARGET(target, backend);
    CDatabase db;
    QString error;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    QString token;
    Populate(db, &token);
    // Taken after the rows are in, so it shows changed points as well as lost rows.
    const QByteArray before = Dump(db);

    QList<Migration> steps = Migrations();
    // Leaves room for one good step in between: with a newest version of 3, step 4 succeeds and
    // step 5 fails.
    const int failing = steps.constLast().version + 2;
    // A step carries its version and one list of statements for each kind of database. This
    // statement suits both, so it stands there twice.
    steps.append({failing - 1,
                  {QStringLiteral("CREATE TABLE earlier_step (y INTEGER)")},
                  {QStringLiteral("CREATE TABLE earlier_step (y INTEGER)")}});
    steps.append({failing, step, step});
    QVERIFY(!db.Migrate(steps, &error));
    // The blank after the number keeps a message about step 50 from passing for step 5.
    QVERIFY2(error.contains(QStringLiteral("migration %1 ").arg(failing)), qPrintable(error));
    // Errors from a database can span several lines; this one is expected on a single line.
    QVERIFY2(!error.contains(QLatin1Char('\n')), qPrintable(error));
    // The version does not stop at the good step: a failure takes back the steps made in the same
    // call.
    QCOMPARE(db.SchemaVersion(), Migrations().constLast().version);
    // The whole dump including its header must be as before, and so must the points that the
    // failing step had set to 99.
    QCOMPARE(Dump(db), before);
    QString ignored;
    // These queries must fail, which shows that neither the table of the failing step nor that of
    // the good one was left behind.
    QVERIFY(!db.Exec(QStringLiteral("SELECT * FROM extra"), &ignored));
    QVERIFY(!db.Exec(QStringLiteral("SELECT * FROM earlier_step"), &ignored));

    // Without the failing step, both before it are taken and counted.
    steps.removeLast();
    QList<int> applied;
    QVERIFY2(db.Migrate(steps, &error, &applied), qPrintable(error));
    // Lists the steps taken by this call. The good step can run again only because its table was
    // removed before; otherwise CREATE TABLE would fail.
    QCOMPARE(applied, QList<int>{failing - 1});
    QCOMPARE(db.SchemaVersion(), failing - 1);
    QVERIFY(db.Exec(QStringLiteral("SELECT * FROM earlier_step"), &ignored));
    // Compares the rows without the header, since the schema is now one version further than at
    // the first dump.
    QCOMPARE(Rows(Dump(db)), Rows(before));
}

void TestStorage::newerSchemaRefused_data() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// A database a later build has upgraded is left alone, by the service and by its commands.
void TestStorage::newerSchemaRefused() {
    QFETCH(QString, backend);
    NEW_TARGET(target, backend);
    const QString passwordFile =
        backend == QLatin1String("postgresql") ? m_cluster->PasswordFile() : QString();
    {
        CDatabase db;
        QString error;
        QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
        // Records a version one above the newest known here, as a later build would. The block
        // closes the connection before the service opens the same database.
        QVERIFY(db.Run(QStringLiteral("INSERT INTO schema_migrations (version, applied) VALUES (?, 0)"),
                       {Migrations().constLast().version + 1})
                    .ok);
    }
    Config config;
    config.databaseFile = target;
    config.databasePasswordFile = passwordFile;
    config.httpsPort = 0;
    config.httpPort = -1;
    CService service(config);
    QString error;
    // The service must refuse at its start and name the reason, before it works with tables whose
    // form it does not know.
    QVERIFY(!service.Start(&error));
    QVERIFY2(error.contains(QLatin1String("newer")), qPrintable(error));

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The command gets the same database and must answer with exit code 1 and a single line, so
    // that an operator sees one clear reason.
    QCOMPARE(RunDatabaseCommand(config, {QStringLiteral("migrate")}, outStream, errStream), 1);
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY2(err.contains(QLatin1String("newer")), qPrintable(err));
}

void TestStorage::dumpMovesEveryRow_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The three pairs use each kind of database once or more as the source and as the target.
    QTest::newRow("sqlite to sqlite") << QStringLiteral("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("sqlite to postgresql") << QStringLiteral("sqlite") << QStringLiteral("postgresql");
    QTest::newRow("postgresql to sqlite") << QStringLiteral("postgresql") << QStringLiteral("sqlite");
}

// Through the commands, as an operator moves a community; then the moved data works as before.
void TestStorage::dumpMovesEveryRow() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    NEW_TARGET(source, from);
    NEW_TARGET(target, to);
    QString error;
    QString token;
    QByteArray before;
    {
        // The block closes the connection, so the export command opens the database on its own as
        // it would from a shell.
        CDatabase db;
        QVERIFY2(OpenTarget(db, source, &error), qPrintable(error));
        Populate(db, &token);
        before = Dump(db);
    }
    // Players, tokens, listings, guestbook entries and counters as Populate leaves them. Without
    // this sum, an export that leaves out a table would compare equal on both sides.
    QCOMPARE(Rows(before).size(), 3 + 2 + 2 + 3 + 2);

    const QString file = m_dir->filePath(QStringLiteral("community.dump"));
    // Gives an empty text for success and the command's error output otherwise, so that a failing
    // QCOMPARE prints why the command failed.
    auto command = [this](const QString& database, const QStringList& args) {
        Config config;
        config.databaseFile = database;
        if (database.startsWith(QLatin1String("postgresql:")))
            config.databasePasswordFile = m_cluster->PasswordFile();
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code = RunDatabaseCommand(config, args, outStream, errStream);
        return code == 0 ? QString() : err;
    };
    QCOMPARE(command(source, {QStringLiteral("export"), file}), QString());
    // The dump holds password hashes and token digests, so the exported file must not be readable
    // by the group or by others.
    QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(command(target, {QStringLiteral("import"), file}), QString());

    CDatabase db;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    QCOMPARE(Rows(Dump(db)), Rows(before));
    CAccounts accounts(db, kMinPbkdf2Iterations, 168);
    // The token was issued on the source. The database keeps a digest of it, and that row must
    // still match the token after the move, so players stay logged in.
    QCOMPARE(accounts.CheckToken(QStringLiteral("Alice"), token), CAccounts::TokenCheck::Player);
    // A token is checked against the exact spelling of the name, unlike the uniqueness of names
    // tested next.
    QCOMPARE(accounts.CheckToken(QStringLiteral("alice"), token), CAccounts::TokenCheck::Invalid);
    // The rule that names differ by more than case has to hold in the target as well, whichever
    // database it is.
    QCOMPARE(accounts.AddHashed(QStringLiteral("ALICE"), SomeHash('z'), false), CAccounts::AddResult::Exists);
    QVERIFY(accounts.AddPoints(QStringLiteral("Alice"), 1));
    CGuestbook guestbook(db);
    // The entries for "Alice" and "alice", found under a third spelling.
    QCOMPARE(guestbook.Entries(QStringLiteral("ALICE")).size(), 2);
    QVERIFY(guestbook.TakeUnreported(QStringLiteral("alice")));
    // Bob7's single entry was reported before the export, and that mark has to arrive with it.
    QVERIFY(!guestbook.TakeUnreported(QStringLiteral("Bob7")));
    // A new entry is numbered after the moved ones, so the newest stays first.
    QVERIFY(guestbook.Add(QStringLiteral("Alice"), QStringLiteral("dave"), QStringLiteral("Neu hier")));
    // The author dave is no player; the guestbook accepts him all the same, so the entry can be
    // told from the moved ones by its name.
    QCOMPARE(guestbook.Entries(QStringLiteral("Alice")).constFirst().author, QStringLiteral("dave"));
    Config config;
    CLimits limits(db, config);
    QCOMPARE(limits.List().size(), 2);
    CListings listings(db, 24);
    // This object did not insert the listings itself, so they have to be loaded from the database
    // before they are shown.
    QVERIFY(listings.Load());
    QCOMPARE(listings.Show(), QByteArray("Alice-127.0.0.1_Bob7-127.0.0.2_"));
}

void TestStorage::importRefusedChangesNothing_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("targetHasRows");
    QTest::addColumn<QByteArray>("tail"); // appended to a good dump
    QTest::addColumn<QString>("reason");
    for (const char* backend : {"sqlite", "postgresql"}) {
        const QString name = QString::fromLatin1(backend);
        // The dump itself is good here; it is refused because the target already holds a player.
        QTest::addRow("%s, into a database in use", backend) << name << true << QByteArray() << "not empty";
        QTest::addRow("%s, unknown table at the end", backend)
            << name << false << QByteArray(R"({"table":"secrets","x":1})") << "line 14";
        // The columns are complete, but listed must be a number; the message has to name the
        // column.
        QTest::addRow("%s, wrong type at the end", backend)
            << name << false
            << QByteArray(R"({"table":"listings","ip":"1.2.3.4","name":"x","listed":"soon"})")
            << "column listed";
        // Well formed, but it clashes with the Alice of the same dump through the rule on case.
        // The rows before it are good, so the import has to take them back.
        QTest::addRow("%s, duplicate player at the end", backend)
            << name << false
            << QByteArray(R"({"table":"users","name":"ALICE","salt":"AA==","hash":"AA==","iterations":1,)"
                          R"("moderator":0,"points":0,"created":0})")
            << "refused";
        // Ends in the middle of a key, like a file whose copy was interrupted.
        QTest::addRow("%s, cut off", backend)
            << name << false << QByteArray(R"({"table":"users","na)") << "line 14";
    }
}

void TestStorage::importRefusedChangesNothing() {
    QFETCH(QString, backend);
    QFETCH(bool, targetHasRows);
    QFETCH(QByteArray, tail);
    QFETCH(QString, reason);
    // The dump comes from SQLite in every row; the table varies the database it goes into.
    NEW_TARGET(source, QStringLiteral("sqlite"));
    NEW_TARGET(target, backend);
    QString error;
    QByteArray dump;
    {
        CDatabase db;
        QVERIFY2(OpenTarget(db, source, &error), qPrintable(error));
        QString token;
        Populate(db, &token);
        // The bad row stands last, so the import meets it after twelve good ones.
        dump = Dump(db) + tail + '\n';
    }
    CDatabase db;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    // One player is enough to make the database count as in use.
    if (targetHasRows) {
        CAccounts accounts(db, kMinPbkdf2Iterations, 168);
        QCOMPARE(accounts.AddHashed(QStringLiteral("Zed"), SomeHash('q'), false),
                 CAccounts::AddResult::Added);
    }
    const QByteArray before = Dump(db);
    QBuffer in(&dump);
    in.open(QIODevice::ReadOnly);
    // Clears what earlier calls may have left, so that the reason found below comes from the
    // import.
    error.clear();
    QVERIFY(!ImportDump(db, in, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(Dump(db), before);
    // Counts by a direct query too: Zed alone in the database in use, otherwise no player,
    // although the dump brought three.
    QCOMPARE(Count(db, "users"), targetHasRows ? 1 : 0);
}

// Where names logged in from lately moves with a community, so that a move locks no owner out.
void TestStorage::loginAddressesMoveWithTheDump() {
    NEW_TARGET(source, QStringLiteral("sqlite"));
    NEW_TARGET(target, QStringLiteral("sqlite"));
    QString error;
    QByteArray dump;
    Config config;
    {
        CDatabase db;
        QVERIFY2(OpenTarget(db, source, &error), qPrintable(error));
        // Writes the note through a short-lived object; what counts is the row it leaves for the
        // dump.
        CLimits(db, config).NoteLogin(QStringLiteral("Alice"), QStringLiteral("127.0.0.5"));
        dump = Dump(db);
    }
    CDatabase db;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    QBuffer in(&dump);
    in.open(QIODevice::ReadOnly);
    QVERIFY2(ImportDump(db, in, &error), qPrintable(error));
    CLimits limits(db, config);
    // The name is found in another spelling, so the case in which the owner types it does not
    // matter.
    QVERIFY(limits.LoggedInLatelyFrom(QStringLiteral("alice"), QStringLiteral("127.0.0.5")));
    // The note holds for the pair of name and address; another address of the same player is not
    // covered.
    QVERIFY(!limits.LoggedInLatelyFrom(QStringLiteral("Alice"), QStringLiteral("127.0.0.6")));
}

void TestStorage::tokensKeptPerPlayer_data() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// Many logins within one second: the newest tokens stay valid, the oldest go, another player's stay.
void TestStorage::tokensKeptPerPlayer() {
    QFETCH(QString, backend);
    NEW_TARGET(target, backend);
    CDatabase db;
    QString error;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    CAccounts accounts(db, kMinPbkdf2Iterations, 168);
    QCOMPARE(accounts.AddHashed(QStringLiteral("Alice"), SomeHash('a'), false), CAccounts::AddResult::Added);
    QCOMPARE(accounts.AddHashed(QStringLiteral("Bob7"), SomeHash('b'), false), CAccounts::AddResult::Added);
    const QString bobs = accounts.IssueToken(QStringLiteral("Bob7"));
    QStringList tokens;
    // The logins come faster than the clock's seconds, so the time of issue alone cannot tell the
    // newest token from the oldest.
    for (int i = 0; i < 40; ++i) {
        tokens << accounts.IssueToken(QStringLiteral("Alice"));
        QVERIFY(!tokens.constLast().isEmpty());
        // Checked right after issuing: when old tokens are dropped, the one just handed out must
        // not be among them, even if others have the same time.
        QCOMPARE(accounts.CheckToken(QStringLiteral("Alice"), tokens.constLast()),
                 CAccounts::TokenCheck::Player);
    }
    int valid = 0;
    for (const QString& token : tokens)
        valid += accounts.CheckToken(QStringLiteral("Alice"), token) == CAccounts::TokenCheck::Player ? 1 : 0;
    // Of the 40 tokens 16 remain valid, so 24 have been dropped along the way.
    QCOMPARE(valid, 16);
    // Alice's 16 and the one of Bob7: dropped tokens are deleted from the table and not merely
    // refused.
    QCOMPARE(Count(db, "tokens"), 17);
    QCOMPARE(accounts.CheckToken(QStringLiteral("Bob7"), bobs), CAccounts::TokenCheck::Player);
}

void TestStorage::passwordFileMustBePrivate() {
    if (!m_clusterProblem.isEmpty())
        QSKIP(qPrintable(m_clusterProblem));
    QString error;
    const QString target = m_cluster->NewDatabase(&error);
    QVERIFY2(!target.isEmpty(), qPrintable(error));
    const QString file = m_dir->filePath(QStringLiteral("password"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The newline has to be left out when the file is read; otherwise the later open with this
    // same file would fail.
    out.write(m_cluster->Password().toUtf8() + '\n');
    out.close();
    // Reading by the group is already too much, though others have no access.
    QVERIFY(out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    CDatabase db;
    QVERIFY(!db.Open(target, &error, file));
    QVERIFY2(error.contains(QLatin1String("owner only")), qPrintable(error));
    // Error texts end up in logs and on screens, so the password must not be part of them.
    QVERIFY(!error.contains(m_cluster->Password()));
    // Same file and same content with narrower permissions: if this opens, the permissions were
    // the reason for the refusal.
    QVERIFY(out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // A new object for each attempt, so that nothing from the refused one plays a part.
    CDatabase second;
    QVERIFY2(second.Open(target, &error, file), qPrintable(error));
    // A wrong password is refused without being shown.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("not-the-password\n");
    out.close();
    CDatabase third;
    QVERIFY(!third.Open(target, &error, file));
    QVERIFY(!error.contains(QLatin1String("not-the-password")));
}

// Points reported for one player through several connections at once all count.
void TestStorage::concurrentPointsAllCount() {
    if (!m_clusterProblem.isEmpty())
        QSKIP(qPrintable(m_clusterProblem));
    QString error;
    const QString target = m_cluster->NewDatabase(&error);
    QVERIFY2(!target.isEmpty(), qPrintable(error));
    {
        // The player has to exist before the threads start, since they add points but no player.
        CDatabase db;
        QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
        CAccounts accounts(db, kMinPbkdf2Iterations, 168);
        QCOMPARE(accounts.AddHashed(QStringLiteral("Alice"), SomeHash('a'), false),
                 CAccounts::AddResult::Added);
    }
    constexpr int kThreads = 4;
    constexpr int kReports = 100;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    const QString passwordFile = m_cluster->PasswordFile();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // Each thread opens its own connection, because Qt allows a connection to be used only
            // in the thread that made it.
            CDatabase db;
            QString threadError;
            if (!db.Open(target, &threadError, passwordFile)) {
                // A thread that cannot connect counts all its reports as failed, so the check
                // after the join notices it.
                failed += kReports;
                return;
            }
            CAccounts accounts(db, kMinPbkdf2Iterations, 168);
            for (int i = 0; i < kReports; ++i)
                if (!accounts.AddPoints(QStringLiteral("Alice"), 2))
                    ++failed;
        });
    // The threads use local variables of this function by reference, so they must have ended
    // before anything is checked or the function returns.
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(failed.load(), 0);
    CDatabase db;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    CAccounts accounts(db, kMinPbkdf2Iterations, 168);
    // 4 threads with 100 reports of 2 points make 800. Reading the points and writing back a sum
    // in two steps would lose some of them and end lower.
    QCOMPARE(accounts.List().constFirst().points, qint64(kThreads * kReports * 2));
}

void TestStorage::limitTakenByManyAtOnce_data() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// Connections that check and count one limit at the same time take exactly its maximum between them,
// as instances on one database do; what is given back can be taken again.
void TestStorage::limitTakenByManyAtOnce() {
    QFETCH(QString, backend);
    NEW_TARGET(target, backend);
    QString error;
    Config config;
    // Far below the 200 attempts made further down, so that the connections compete for the last
    // places.
    config.maxFailedLoginsPerNameAndAddress = 10;
    {
        // Opened once beforehand, so that the threads find the tables in place and do not race to
        // create them.
        CDatabase db;
        QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    }
    constexpr int kThreads = 4;
    constexpr int kAttempts = 50;
    // One text made of name and address, which is what this kind of limit counts by; every thread
    // uses the same one.
    const QString subject = CLimits::Pair(QStringLiteral("Alice"), QStringLiteral("127.0.0.9"));
    const QString passwordFile =
        backend == QLatin1String("postgresql") ? m_cluster->PasswordFile() : QString();
    std::atomic<int> taken{0};
    // Counted apart from the attempts: with a missing connection the sum could still come out at
    // 10 and prove less.
    std::atomic<int> unopened{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            CDatabase db;
            QString threadError;
            if (!db.Open(target, &threadError, passwordFile)) {
                ++unopened;
                return;
            }
            CLimits limits(db, config);
            // An attempt beyond the maximum is expected to be refused, so a refusal is not counted
            // as an error.
            for (int i = 0; i < kAttempts; ++i)
                if (limits.Take(CLimits::Kind::LoginsPerNameAndAddress, subject))
                    ++taken;
        });
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(unopened.load(), 0);
    // Checking and counting must be one step in the database. If two connections both read 9 and
    // then counted, 11 would be taken.
    QCOMPARE(taken.load(), config.maxFailedLoginsPerNameAndAddress);
    CDatabase db;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    CLimits limits(db, config);
    // A new connection sees the limit as full, so the count lies in the database and not in the
    // objects of the threads.
    QVERIFY(!limits.Take(CLimits::Kind::LoginsPerNameAndAddress, subject));
    limits.GiveBack(CLimits::Kind::LoginsPerNameAndAddress, subject);
    QVERIFY(limits.Take(CLimits::Kind::LoginsPerNameAndAddress, subject));
    // Giving back one place allows exactly one more attempt; this one is refused again.
    QVERIFY(!limits.Take(CLimits::Kind::LoginsPerNameAndAddress, subject));
}

// A restart of the database server costs no request beyond those in flight at the moment.
void TestStorage::connectionMadeAnewAfterRestart() {
    if (!m_clusterProblem.isEmpty())
        QSKIP(qPrintable(m_clusterProblem));
    QString error;
    const QString target = m_cluster->NewDatabase(&error);
    QVERIFY2(!target.isEmpty(), qPrintable(error));
    // This one object stays open across the restart, which is the point of the test; a newly
    // opened one would prove nothing.
    CDatabase db;
    QVERIFY2(OpenTarget(db, target, &error), qPrintable(error));
    CAccounts accounts(db, kMinPbkdf2Iterations, 168);
    QCOMPARE(accounts.AddHashed(QStringLiteral("Alice"), SomeHash('a'), false), CAccounts::AddResult::Added);
    QVERIFY(accounts.AddPoints(QStringLiteral("Alice"), 2));
    const QString problem = m_cluster->Restart();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The old connection is dead by now, so this call has to notice it, connect again and still
    // succeed, without the caller trying twice.
    QVERIFY(accounts.AddPoints(QStringLiteral("Alice"), 3));
    QVERIFY(!accounts.IssueToken(QStringLiteral("Alice")).isEmpty());
    // 2 points from before the restart and 3 after it: the first report was kept, and the second
    // counted once even though the connection was renewed for it.
    QCOMPARE(accounts.List().constFirst().points, qint64(5));
}

// Runs without a display but with an application object, which Qt's database drivers need.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
