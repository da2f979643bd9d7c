// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web service as an operator runs it: restarts, a database that stops, health and metrics,
// TLS sessions and keys, reload and stop by signal, the settings file, one process per SQLite file.
#include "../support/notifysocket.h"
#include "../support/pgcluster.h"
#include "../support/testpki.h"
#include "online/servicecontract.h"
#include "webservice/config.h"
#include "webservice/limits.h"
#include "webservice/reachability.h"
#include "webservice/service.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace tavo;
using namespace tavo::webservice;

namespace {

// Upper limit in milliseconds for a single wait. The waits end as soon as their condition holds,
// so a large value costs time when a test fails, not when it passes.
constexpr int kWaitMs = 60000;

// The length is passed along because a string_view need not end in a null character.
QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A check value as the game makes it for 127.0.0.1.
QString LoopbackCheck() {
    // The remainder keeps the first factor within kCheckRangeSize values from kCheckRangeStart on,
    // and the product is then a multiple of kCheckMultiplier. With 17 fixed, repeated calls give
    // the same value.
    return QString::number((17 % service::kCheckRangeSize + service::kCheckRangeStart) *
                           service::kCheckMultiplier);
}

// The status stays 0 when no HTTP answer came in time, so a comparison with 200 or 503 fails
// instead of passing by accident.
struct Answer {
    int status = 0;
    QByteArray body;
};

// Answers every probe as the test says.
class CFixedProbe : public IReachabilityProbe {
public:
    // Both are held by reference: the test changes its own variables and a probe already handed to
    // the service follows. They must outlive the service that owns the probe.
    CFixedProbe(bool& reachable, int& answered) : m_reachable(reachable), m_answered(answered) {}
    void Probe(const QHostAddress&, std::function<void(bool)> done) override {
        // The zero timer delivers the answer from the event loop, after Probe has returned. The
        // verdict is copied at the time of the call. The counter is captured as a reference to the
        // test's variable, not through `this`, so the lambda does not depend on the probe object.
        QTimer::singleShot(0, [done, reachable = m_reachable, &answered = m_answered] {
            // The callback runs before the count goes up, so a test that sees a higher count knows
            // the service has already been given the answer.
            done(reachable);
            ++answered;
        });
    }

private:
    bool& m_reachable;
    int& m_answered;
};

// Replaces the whole file and leaves it to its owner alone. The QFile closes on return, which
// writes out buffered bytes before a caller starts or signals a process that reads the file. False
// if a step fails.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// tavo-webservice as a process, with its log on standard error.
class CServiceProcess {
public:
    // A failed check returns from the test early, so this is what ends a service still running
    // then. Waiting after the kill lets QProcess collect it before it is destroyed.
    ~CServiceProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Call it before Start, which is when the environment is handed over. It begins from the
    // system environment on each call, so a second call would drop the variable set by the first.
    void SetEnv(const QString& name, const QString& value) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(name, value);
        m_process.setProcessEnvironment(env);
    }
    void Start(const QStringList& arguments) {
        // Merging puts standard error into the stream that Log() reads; it has to be set before
        // the process starts.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(TAVO_WEBSERVICE_BINARY), arguments);
    }
    // readAll() takes the bytes out of the process's buffer, so they are gathered in m_log and the
    // caller gets the text since the start, not just the newest piece.
    QString Log() {
        m_log += QString::fromUtf8(m_process.readAll());
        return m_log;
    }
    // The HTTPS port of the "HTTPS on" line, once it is there; 0 when the process ended first.
    quint16 WaitForPort() {
        // The tests configure port 0 and the system picks a free one, so the log is the place
        // where a test learns the real port.
        static const QRegularExpression line(QStringLiteral("HTTPS on 127\\.0\\.0\\.1 (\\d+)"));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWaitMs) {
            const QRegularExpressionMatch match = line.match(Log());
            if (match.hasMatch())
                return static_cast<quint16>(match.captured(1).toUInt());
            if (m_process.state() == QProcess::NotRunning)
                return 0;
            // Besides pausing for up to 100 ms, this call moves the output from the pipe into
            // QProcess; no event loop is running here to do so.
            m_process.waitForReadyRead(100);
        }
        return 0;
    }
    // Looks through the log from its beginning, so text that was logged earlier matches at once.
    // To wait for a second event, use text that the first one did not write. After the process has
    // ended the log is read once more, so its last words count too.
    bool WaitForLog(const QString& text) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWaitMs && !Log().contains(text))
            if (!m_process.waitForReadyRead(100) && m_process.state() == QProcess::NotRunning)
                return Log().contains(text);
        return Log().contains(text);
    }
    // Sent after a wait has shown the process up, since processId() is 0 without a running
    // process.
    void Signal(int number) { ::kill(static_cast<pid_t>(m_process.processId()), number); }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
    QString m_log;
};

// One request on a fresh TLS connection of its own, trusting `ca`; the peer's certificate too.
struct RawAnswer {
    // The raw bytes with status line and headers; empty when no TLS connection came about.
    QByteArray reply;
    QSslCertificate certificate;
};

// Blocks on the socket itself and so suits a service in another process. Being a new connection
// outside m_net, it shows the certificate the service presents now, not one from an earlier
// handshake.
RawAnswer RawGet(quint16 port, const QSslCertificate& ca, const QByteArray& path) {
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities, so a server whose certificate does not lead to `ca` fails
    // the handshake.
    tls.setCaCertificates({ca});
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    RawAnswer answer;
    // An empty answer stands for a refused connection or a failed handshake;
    // stopFinishesRequestsInFlight relies on it to show that new connections are turned away.
    if (!socket.waitForEncrypted(kWaitMs))
        return answer;
    answer.certificate = socket.peerCertificate();
    // "Connection: close" makes the end of the connection the end of the reply, so the loop below
    // needs no Content-Length.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kWaitMs))
        answer.reply += socket.readAll();
    // Bytes that arrived together with the close are still buffered when the loop ends.
    answer.reply += socket.readAll();
    return answer;
}

} // namespace

// Tests come in two kinds. Some run CService inside this process: init() fills m_config, the test
// may change it, Start() builds the service from it and Get() asks it over HTTPS. Others run the
// real binary through CServiceProcess with the file from WriteConfig(), for what needs a process:
// signals, exit codes and the log. Both kinds keep their data in m_dataDir, which is new for each
// test, while the certificates in m_pkiDir are shared.
class TestOperations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restartMidGameKeepsEveryPoint();
    void databaseOutageAnswered503();
    void healthAndMetrics();
    void frontPageAndServerList();
    void renewedListingKeepsItsChecks();
    void quietListingsAskedAndDropped();
    void sessionsResumed();
    void failedHandshakesCounted();
    void keyOfAnotherCertificateRefused();
    void settingsFile_data();
    void settingsFile();
    void checkConfigCommand();
    void limitsClearTakesAnyCase();
    void secondProcessOnOneFileRefused();
    void reloadTakesNewCertificateDuringRequests();
    void stopFinishesRequestsInFlight();
    void versionAndExportToStandardOutput();

private:
    void Start();
    void Restart();
    Answer Get(const QString& pathAndQuery);
    // Gives the token that follows the login marker, or an empty string when the login was
    // refused.
    QString Login(const QString& name, const QString& password);
    void ListLoopback(const QString& action = QStringLiteral("insert"));
    QByteArray Points(int count);
    qint64 PointsOf(const QString& name);
    // `extra` is appended as further settings lines. Gives the path of the file, or an empty
    // string when it could not be written.
    QString WriteConfig(const QString& extra = {});
    // Makes the listings older by `seconds`, or tells the age of the oldest.
    void Age(qint64 seconds);
    qint64 ListedAge();
    test::TestPki MakePki(const QString& folder);

    // Lives as long as the test object, because the configuration of later tests points at the
    // files in it.
    QTemporaryDir m_pkiDir;
    test::TestPki m_pki;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<QNetworkAccessManager> m_net;
    std::unique_ptr<CService> m_service;
    Config m_config;
    bool m_reachable = true;
    // Not set back by init(), so compare it with a value read earlier in the same test, not with a
    // fixed number.
    int m_probesAnswered = 0;
};

void TestOperations::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    QVERIFY(m_pkiDir.isValid());
    m_pki = test::TestPki::Make(QDir(m_pkiDir.path()));
    QVERIFY2(m_pki.error.isEmpty(), qPrintable(m_pki.error));
}

void TestOperations::init() {
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    m_config = Config{};
    // With port 0 the system chooses a free port; Get() asks the service for it through
    // HttpsPort().
    m_config.httpsPort = 0;
    m_config.httpPort = -1;
    m_config.certificateFile = m_pki.certificateFile;
    m_config.keyFile = m_pki.keyFile;
    m_config.databaseFile = m_dataDir->filePath(QStringLiteral("tavo.sqlite"));
    // The cost of PBKDF2 grows with its iterations, so the smallest accepted count keeps logins in
    // the tests quick.
    m_config.pbkdf2Iterations = kMinPbkdf2Iterations;
    // Get() connects over loopback, so this address is what lets the tests read the metrics.
    m_config.metricsAddressList = {QHostAddress(QHostAddress::LocalHost)};
    m_reachable = true;
    m_net = std::make_unique<QNetworkAccessManager>();
}

// Runs after a failed test too. The directory goes last, because the service keeps its database in
// it.
void TestOperations::cleanup() {
    m_net.reset();
    m_service.reset();
    m_dataDir.reset();
}

void TestOperations::Start() {
    // The test's variables go in by reference, so a test can set m_reachable after this call.
    // Changes to m_config, however, belong before it.
    m_service =
        std::make_unique<CService>(m_config, std::make_unique<CFixedProbe>(m_reachable, m_probesAnswered));
    QString error;
    QVERIFY2(m_service->Start(&error), qPrintable(error));
}

// As a crash or an upgrade does: the process goes, a new one opens the same database.
void TestOperations::Restart() {
    m_net = std::make_unique<QNetworkAccessManager>(); // no connection to the old process is reused
    // Needed before Start(): there the new service is constructed before the assignment would free
    // the old one, and two would then share one database.
    m_service.reset();
    Start();
}

Answer TestOperations::Get(const QString& pathAndQuery) {
    // The base ends in a slash, so callers pass paths without one; an empty string asks for the
    // front page.
    QNetworkRequest request(
        QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(m_service->HttpsPort()) + pathAndQuery,
             QUrl::StrictMode));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The service's certificate comes from the test's own authority, which the system does not
    // know.
    tls.setCaCertificates({m_pki.ca});
    request.setSslConfiguration(tls);
    // As a German browser asks: Qt would name the English of the test's C locale.
    request.setRawHeader("Accept-Language", "de-DE,de");
    QNetworkReply* reply = m_net->get(request);
    QTimer limit;
    limit.setSingleShot(true);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kWaitMs);
    // A reply that has already finished will not emit finished() again, and the loop would then
    // sit until the time limit. While the loop runs, this thread's events go on being handled,
    // those of the network access included.
    if (!reply->isFinished())
        loop.exec();
    Answer answer;
    // After a timeout the reply is unfinished and the answer keeps status 0 and an empty body.
    if (reply->isFinished()) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
    }
    reply->deleteLater();
    return answer;
}

QString TestOperations::Login(const QString& name, const QString& password) {
    const Answer answer = Get(QStringLiteral("authuser.php?name=%1&pass=%2").arg(name, password));
    // The status alone does not tell success: a wrong password is answered with 200 as well, as
    // limitsClearTakesAnyCase shows. The marker at the start decides.
    if (answer.status != 200 || !answer.body.startsWith(QByteArray(service::kLoginMarker.data())))
        return {};
    return QString::fromLatin1(answer.body.mid(static_cast<qsizetype>(service::kLoginMarker.size())));
}

// Lists the server, or renews it with "renew"; the body "0" means accepted. Tests that report
// points list first and log in afterwards, since an insert drops the names checked before.
void TestOperations::ListLoopback(const QString& action) {
    const Answer answer = Get(QStringLiteral("tavo_server.php?action=%1&ip=127.0.0.1&name=TestServer&pass=%2")
                                  .arg(action, LoopbackCheck()));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray("0"));
}

QByteArray TestOperations::Points(int count) {
    return Get(QStringLiteral("tavo_points.php?name=Alice&count=%1&ip=127.0.0.1&pass=%2")
                   .arg(count)
                   .arg(LoopbackCheck()))
        .body;
}

// Gives -1 for an unknown name, which keeps it apart from an account with 0 points.
qint64 TestOperations::PointsOf(const QString& name) {
    for (const CAccounts::Entry& entry : m_service->Accounts().List())
        if (entry.name == name)
            return entry.points;
    return -1;
}

QString TestOperations::WriteConfig(const QString& extra) {
    const QString file = m_dataDir->filePath(QStringLiteral("service.ini"));
    // Certificate and key are taken from m_config, so a test that changes them there must do so
    // before this call. The fixed part has seven lines; `extra` begins on the eighth.
    const QString text =
        QStringLiteral("listen_address=127.0.0.1\nhttps_port=0\nhttp_port=-1\ncertificate=%1\n"
                       "key=%2\ndatabase=tavo.sqlite\npbkdf2_iterations=%3\n")
            .arg(m_config.certificateFile, m_config.keyFile)
            .arg(kMinPbkdf2Iterations) +
        extra;
    return WriteFile(file, text.toUtf8()) ? file : QString();
}

void TestOperations::Age(qint64 seconds) {
    {
        // The inner block ends the life of the connection and its query before removeDatabase()
        // below, which Qt requires; it warns of a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("age"));
        db.setDatabaseName(m_config.databaseFile);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Both tables move by the same amount, so rows that agree in `listed` still agree
        // afterwards. The tests restart the service after this, so that it reads the changed
        // times.
        QVERIFY(query.exec(QStringLiteral("UPDATE listings SET listed = listed - %1").arg(seconds)));
        QVERIFY(query.exec(QStringLiteral("UPDATE checked SET listed = listed - %1").arg(seconds)));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("age"));
}

// Seconds since the oldest listing was entered or renewed. MIN over an empty table gives NULL,
// which reads as 0, so the age is then the whole Unix time and a wait for a small age goes on.
qint64 TestOperations::ListedAge() {
    qint64 listed = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("age"));
        db.setDatabaseName(m_config.databaseFile);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT MIN(listed) FROM listings")) && query.next())
                listed = query.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("age"));
    return QDateTime::currentSecsSinceEpoch() - listed;
}

// Makes a second authority with its own key and certificate inside the test's directory, so it is
// removed with the test.
test::TestPki TestOperations::MakePki(const QString& folder) {
    QDir(m_dataDir->path()).mkpath(folder);
    return test::TestPki::Make(QDir(m_dataDir->filePath(folder)));
}

// A game's host logs in, captures and finishes; the service restarts; the game goes on.
void TestOperations::restartMidGameKeepsEveryPoint() {
    Start();
    QCOMPARE(m_service->Accounts().Add(QStringLiteral("Alice"), QStringLiteral("secret1"), false),
             CAccounts::AddResult::Added);
    ListLoopback();
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    QCOMPARE(Points(2), QByteArray("0"));
    QCOMPARE(Points(40), QByteArray("0"));
    Restart();
    // Taken without a new login: the listing and the check of Alice's name came back from the
    // database.
    QCOMPARE(Points(2), QByteArray("0"));
    QCOMPARE(Points(2), QByteArray("0"));
    // The finish before the restart still counts once only.
    QCOMPARE(Points(40), QByteArray("1"));
    // 2 + 40 before the restart and 2 + 2 after it make 46; the refused second finish would have
    // made it 86.
    QCOMPARE(PointsOf(QStringLiteral("Alice")), 46);
}

// With PostgreSQL stopped every answer that needs it is 503, never one that looks like data.
void TestOperations::databaseOutageAnswered503() {
    test::CPostgresCluster cluster;
    // A machine on which the cluster cannot be started skips this test instead of failing it.
    if (const QString problem = cluster.Start(); !problem.isEmpty())
        QSKIP(qPrintable(problem));
    QString error;
    // The setting that otherwise names the SQLite file takes the PostgreSQL database here.
    m_config.databaseFile = cluster.NewDatabase(&error);
    QVERIFY2(!m_config.databaseFile.isEmpty(), qPrintable(error));
    m_config.databasePasswordFile = cluster.PasswordFile();
    Start();
    QCOMPARE(m_service->Accounts().Add(QStringLiteral("Alice"), QStringLiteral("secret1"), false),
             CAccounts::AddResult::Added);
    ListLoopback();
    // Fetched while the database still runs, because the authclient.php request below needs a real
    // token.
    const QString token = Login(QStringLiteral("Alice"), QStringLiteral("secret1"));
    QVERIFY(!token.isEmpty());
    QCOMPARE(Get(QStringLiteral("healthz")).status, 200);

    QVERIFY2(cluster.Stop().isEmpty(), "stopping PostgreSQL");
    QTest::qWait(1100); // the cached server list is older than a second, so it is read again
    const QStringList requests = {
        QStringLiteral("authuser.php?name=Alice&pass=secret1"),
        QStringLiteral("authclient.php?name=Alice&auth_id=") + token,
        QStringLiteral("tavo_server.php?action=show"),
        QStringLiteral("tavo_points.php?name=Alice&count=2&ip=127.0.0.1&pass=") + LoopbackCheck(),
        QStringLiteral("tavo_showgb.php?name=Alice"),
        QStringLiteral("healthz"),
    };
    for (const QString& request : requests)
        QVERIFY2(Get(request).status == 503, qPrintable(request));
    QCOMPARE(Get(QStringLiteral("version.php")).status, 200); // needs no database
    const QByteArray metrics = Get(QStringLiteral("metrics")).body;
    // Asks for a count other than 0 and leaves the number open, as it depends on how often the
    // service tried.
    QVERIFY(!metrics.contains("tavo_storage_errors_total 0\n"));
    QVERIFY(metrics.contains("tavo_logins_total{result=\"unavailable\"}"));

    QVERIFY2(cluster.StartAgain().isEmpty(), "starting PostgreSQL again");
    // Repeated until it succeeds, since the service may need a moment to reach the database again.
    QTRY_COMPARE_WITH_TIMEOUT(Get(QStringLiteral("healthz")).status, 200, kWaitMs);
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    QCOMPARE(Points(2), QByteArray("0"));
    // Just the report above. The 2 points sent during the outage were answered 503 and are not
    // added later.
    QCOMPARE(PointsOf(QStringLiteral("Alice")), 2);
}

void TestOperations::healthAndMetrics() {
    Start();
    const Answer health = Get(QStringLiteral("healthz"));
    QCOMPARE(health.status, 200);
    QCOMPARE(health.body, QByteArray("ok\n"));
    // Asked once so that the counter for this route stands at exactly 1 in the metrics below;
    // another request for it here would break that line.
    QCOMPARE(Get(QStringLiteral("version.php")).status, 200);
    QCOMPARE(Points(2), QByteArray("1")); // nobody is listed
    const Answer metrics = Get(QStringLiteral("metrics"));
    QCOMPARE(metrics.status, 200);
    // The closing newline in a pattern fixes the whole number: without it, "} 1" would also match
    // 10 or 12.
    for (const char* line : {"tavo_requests_total{route=\"version.php\",status=\"200\"} 1\n",
                             "tavo_points_reports_total{result=\"refused\",reason=\"server not listed\"} 1\n",
                             "tavo_storage_errors_total 0\n", "# TYPE tavo_open_connections gauge\n",
                             "tavo_hashing_queue 0\n", "tavo_tls_handshakes_total{resumed=\"no\"}"})
        QVERIFY2(metrics.body.contains(line), line);
    // Only the configured addresses read it.
    m_service.reset();
    // An address from a range reserved for documentation, so the test's own requests cannot come
    // from it.
    m_config.metricsAddressList = {QHostAddress(QStringLiteral("192.0.2.1"))};
    Start();
    QCOMPARE(Get(QStringLiteral("metrics")).status, 403);
}

void TestOperations::frontPageAndServerList() {
    Start();
    const Answer front = Get(QString());
    QCOMPARE(front.status, 200);
    for (const char* link : {"href=\"register\"", "href=\"servers\"", "action=\"tavo_showgb.php\""})
        QVERIFY2(front.body.contains(link), link);
    // Asked before anything is listed. The German text also shows that the Accept-Language header
    // set in Get() is followed.
    QVERIFY(Get(QStringLiteral("servers")).body.contains("kein öffentlicher Server"));
    ListLoopback();
    const Answer servers = Get(QStringLiteral("servers"));
    QCOMPARE(servers.status, 200);
    QVERIFY(servers.body.contains("<td>TestServer</td><td>127.0.0.1</td>"));
}

// A server that renews keeps the names it checked; the game's own insert starts a listing anew.
void TestOperations::renewedListingKeepsItsChecks() {
    Start();
    QCOMPARE(m_service->Accounts().Add(QStringLiteral("Alice"), QStringLiteral("secret1"), false),
             CAccounts::AddResult::Added);
    ListLoopback();
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    ListLoopback(QStringLiteral("renew"));
    // The login happened before the renewal and still counts.
    QCOMPARE(Points(2), QByteArray("0"));
    ListLoopback(QStringLiteral("insert"));
    // Refused because the insert cleared the checked names and Alice has not logged in since.
    QCOMPARE(Points(2), QByteArray("1"));
    // A renewal of a listing that is gone lists anew.
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=delete&ip=127.0.0.1&pass=") + LoopbackCheck()).body,
             QByteArray("0"));
    ListLoopback(QStringLiteral("renew"));
    QVERIFY(Get(QStringLiteral("tavo_server.php?action=show")).body.contains("TestServer-127.0.0.1_"));
}

// A listing quiet for a while is kept when its info port answers, dropped when it does not.
void TestOperations::quietListingsAskedAndDropped() {
    // The two limits the ages below are chosen around: a listing ends after 3600 s, and one quiet
    // for more than 600 s is asked.
    m_config.listingHours = 1;
    m_config.listingCheckMinutes = 10;
    Start();
    ListLoopback();
    Age(1200); // quiet for 20 minutes
    Restart(); // reads the aged listing
    // Called directly, so the test does not wait for the interval to pass.
    m_service->CheckListings();
    QTRY_VERIFY_WITH_TIMEOUT(ListedAge() < 60, kWaitMs); // asked, answered, renewed
    // Set before the next check, as the probe copies the value when it is asked.
    m_reachable = false;
    // 3500 s is past the 600 s after which a server is asked, yet below the 3600 s at which its
    // listing ends, so what is seen here is the failed probe and not the expiry.
    Age(3500);
    Restart();
    const int answered = m_probesAnswered;
    m_service->CheckListings();
    // The count rises after the service has had its answer, so the age read next shows what the
    // service made of it.
    QTRY_VERIFY_WITH_TIMEOUT(m_probesAnswered > answered, kWaitMs);
    QVERIFY(ListedAge() >= 3500);
    // 3500 + 200 = 3700 s, more than the 3600 s of one hour.
    Age(200); // past listing_hours, and its server did not answer
    Restart();
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=show")).body, QByteArray(service::kShowEmpty.data()));
}

// A client that comes back skips the full handshake: openssl's client keeps the session in a file.
void TestOperations::sessionsResumed() {
    // Runs as a process of its own because waitForFinished() below blocks this thread, whose event
    // loop a service in here would need.
    CServiceProcess service;
    service.Start({QStringLiteral("--config"), WriteConfig()});
    const quint16 port = service.WaitForPort();
    QVERIFY2(port != 0, qPrintable(service.Log()));
    const QString session = m_dataDir->filePath(QStringLiteral("session.pem"));
    // The order matters: the first round writes the session file that the second one reads.
    for (const QString& keep : {QStringLiteral("-sess_out"), QStringLiteral("-sess_in")}) {
        QProcess client;
        client.start(QStringLiteral("openssl"),
                     {QStringLiteral("s_client"), QStringLiteral("-connect"),
                      QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-CAfile"), m_pki.caFile, keep,
                      session, QStringLiteral("-ign_eof")});
        QVERIFY(client.waitForStarted(kWaitMs));
        client.write("GET /version.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        // The client sees the end of its input here; -ign_eof keeps it reading until the server
        // closes. In TLS 1.3 the session arrives after the handshake, so it must not leave early.
        client.closeWriteChannel();
        QVERIFY(client.waitForFinished(kWaitMs));
        const QByteArray out = client.readAllStandardOutput();
        QVERIFY2(out.contains(QByteArray(service::kVersionToken.data())), out.constData());
        // Checked both ways: the first connection must be a full handshake, the second a resumed
        // one.
        QCOMPARE(out.contains("Reused, TLS"), keep == QLatin1String("-sess_in"));
    }
}

void TestOperations::failedHandshakesCounted() {
    Start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_service->HttpsPort());
    QVERIFY(socket.waitForConnected(kWaitMs));
    socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); // plain HTTP on the TLS port
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, kWaitMs);
    // Compared up to the label, which leaves the reason and the count open.
    QVERIFY(m_service->Metrics().Render().contains("tavo_tls_handshake_failures_total{reason="));
}

// A key that does not belong to the certificate stops the start with one line.
void TestOperations::keyOfAnotherCertificateRefused() {
    const test::TestPki other = MakePki(QStringLiteral("other"));
    QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
    // The certificate stays that of m_pki. Both files are valid by themselves, so the refusal can
    // come from the mismatch alone.
    m_config.keyFile = other.keyFile;
    QVERIFY(QFile::setPermissions(other.keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(CheckSetup(m_config).has_value());
    QVERIFY2(CheckSetup(m_config)->contains(QLatin1String("does not belong")),
             qPrintable(*CheckSetup(m_config)));
    // Built by hand because the Start() helper takes a failed start as a failed test.
    m_service = std::make_unique<CService>(m_config);
    QString error;
    QVERIFY(!m_service->Start(&error));
    QVERIFY2(error.contains(QLatin1String("does not belong to the certificate")), qPrintable(error));
    QVERIFY(!error.contains(QLatin1Char('\n')));
}

// The errors are looked up as parts of the message, so the folder in front of service.ini does not
// matter. Line numbers count from 1 and include blank lines.
void TestOperations::settingsFile_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty: accepted
    // Shows that "; the port" after a value is dropped, while the "#0001" inside version_token
    // belongs to the value: settingsFile() compares the whole token.
    QTest::newRow("valid with comments") << "; a comment\n# another\nhttps_port=9443 ; the port\n"
                                            "version_token=TAVO098 #0001\nregistration=false\n"
                                         << "";
    // The quotes are taken off; the expected token is TAVO098 #0002 without them.
    QTest::newRow("quoted value") << "version_token=\"TAVO098 #0002\"\n"
                                  << "";
    QTest::newRow("misspelt key") << "listen_address=127.0.0.1\nhtps_port=9443\n"
                                  << "service.ini:2: unknown key htps_port";
    QTest::newRow("bad boolean") << "registration=maybe\n"
                                 << "service.ini:1: registration must be true or false";
    QTest::newRow("section header") << "[service]\nhttps_port=9443\n"
                                    << "service.ini:1: [service]: the file has no sections";
    QTest::newRow("number out of range") << "\nhttps_port=99999\n"
                                         << "service.ini:2: https_port must be a number from 0 to 65535";
    QTest::newRow("not a number") << "max_connections=many\n"
                                  << "service.ini:1: max_connections must be a number";
    QTest::newRow("set twice") << "https_port=1\nhttps_port=2\n"
                               << "service.ini:2: https_port is set twice (first on line 1)";
    QTest::newRow("no equals sign") << "https_port\n"
                                    << "service.ini:1: not KEY=VALUE";
    QTest::newRow("bad address list") << "metrics_addresses=127.0.0.1,nowhere\n"
                                      << "metrics_addresses: nowhere is not an IP address";
}

void TestOperations::settingsFile() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    const QString file = m_dataDir->filePath(QStringLiteral("service.ini"));
    QVERIFY(WriteFile(file, text.toUtf8()));
    QString why;
    const auto config = LoadConfig(file, nullptr, &why);
    // Must hold before the lines below use `config`, which has a value just for the rows without
    // an error.
    QCOMPARE(config.has_value(), error.isEmpty());
    if (!error.isEmpty()) {
        QVERIFY2(why.contains(error), qPrintable(why));
        return;
    }
    // One row sets a token of its own; the other accepted row must end up with the service's
    // standard one.
    if (text.contains(QLatin1String("#0002")))
        QCOMPARE(config->versionToken, QStringLiteral("TAVO098 #0002"));
    else
        QCOMPARE(config->versionToken, Text(service::kVersionToken));
}

void TestOperations::checkConfigCommand() {
    // Exit code 0 goes with ": ok", and 2 with a settings error. WriteConfig() replaces the file
    // in each round, so the misspelt key is in the second one alone.
    for (const auto& [extra, code] :
         {std::pair{QString(), 0}, std::pair{QStringLiteral("hots_name=x\n"), 2}}) {
        CServiceProcess process;
        process.Start({QStringLiteral("--config"), WriteConfig(extra), QStringLiteral("check-config")});
        QVERIFY(process.Process().waitForFinished(kWaitMs));
        QCOMPARE(process.Process().exitCode(), code);
        QVERIFY2(process.Log().contains(code == 0 ? QStringLiteral(": ok")
                                                  : QStringLiteral("unknown key hots_name")),
                 qPrintable(process.Log()));
    }
}

// Names are counted in lower case; the operator may write them as the player does.
void TestOperations::limitsClearTakesAnyCase() {
    Start();
    // Wrong passwords fill the counters: one for the name, one for the name at this address and
    // one for the address.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Get(QStringLiteral("authuser.php?name=Alice&pass=wrong")).status, 200);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QCOMPARE(
        RunLimitsCommand(m_config, {QStringLiteral("clear"), QStringLiteral("ALICE")}, outStream, errStream),
        0);
    // The name's own counter and the one of the name at that address.
    QVERIFY2(out.contains(QLatin1String("cleared 2 counters")), qPrintable(out));
    // The address's own counter is still there after the name was cleared. `out` keeps the text of
    // both commands, so the pattern includes the address to match the second one.
    QCOMPARE(RunLimitsCommand(m_config, {QStringLiteral("clear"), QStringLiteral("127.0.0.1")}, outStream,
                              errStream),
             0);
    QVERIFY2(out.contains(QLatin1String("cleared 1 counters of 127.0.0.1")), qPrintable(out));
}

void TestOperations::secondProcessOnOneFileRefused() {
    const QString config = WriteConfig();
    CServiceProcess first;
    first.Start({QStringLiteral("--config"), config});
    // Waiting until the first one serves settles which of the two holds the file.
    QVERIFY2(first.WaitForPort() != 0, qPrintable(first.Log()));
    CServiceProcess second;
    // The settings use port 0, so the two cannot collide on a port and the database is what stops
    // the second.
    second.Start({QStringLiteral("--config"), config});
    QVERIFY(second.Process().waitForFinished(kWaitMs));
    QCOMPARE(second.Process().exitCode(), 1);
    QVERIFY2(second.Log().contains(QLatin1String("is in use by another tavo-webservice")),
             qPrintable(second.Log()));
    // One line in the joined output: the refusal and nothing else.
    QCOMPARE(second.Log().count(QLatin1Char('\n')), 1);
}

// SIGHUP while a connection is open: it goes on, and new connections get the new certificate.
void TestOperations::reloadTakesNewCertificateDuringRequests() {
    // The service runs on copies, because the originals in m_pkiDir serve the other tests and must
    // not be replaced.
    const QString keyCopy = m_dataDir->filePath(QStringLiteral("live.key"));
    const QString certificateCopy = m_dataDir->filePath(QStringLiteral("live.pem"));
    QVERIFY(QFile::copy(m_pki.keyFile, keyCopy) && QFile::copy(m_pki.certificateFile, certificateCopy));
    QFile::setPermissions(keyCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_config.keyFile = keyCopy;
    m_config.certificateFile = certificateCopy;
    CServiceProcess service;
    service.Start({QStringLiteral("--config"), WriteConfig()});
    const quint16 port = service.WaitForPort();
    QVERIFY2(port != 0, qPrintable(service.Log()));
    const QSslCertificate before = RawGet(port, m_pki.ca, "/version.php").certificate;
    QCOMPARE(before, QSslCertificate::fromPath(m_pki.certificateFile).value(0));

    QSslSocket open; // keeps its connection across the reload
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({m_pki.ca});
    open.setSslConfiguration(tls);
    open.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    QVERIFY(open.waitForEncrypted(kWaitMs));

    const test::TestPki next = MakePki(QStringLiteral("next"));
    QVERIFY2(next.error.isEmpty(), qPrintable(next.error));
    // QFile::copy() does not overwrite an existing file, so the old ones have to go first.
    QFile::remove(keyCopy);
    QFile::remove(certificateCopy);
    QVERIFY(QFile::copy(next.keyFile, keyCopy) && QFile::copy(next.certificateFile, certificateCopy));
    QFile::setPermissions(keyCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Sent once both new files are in place; a reload in between would find a key and a
    // certificate that do not match.
    service.Signal(SIGHUP);
    // Without this wait the request below could be answered before the reload and prove nothing.
    QVERIFY2(service.WaitForLog(QStringLiteral("reloaded the certificate")), qPrintable(service.Log()));

    open.write("GET /version.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    // This connection stays open after the reply, so the loop ends at the version token in the
    // body instead of at a close.
    while (!reply.contains(QByteArray(service::kVersionToken.data())) && open.waitForReadyRead(kWaitMs))
        reply += open.readAll();
    QVERIFY(reply.startsWith("HTTP/1.1 200"));
    // Trusts the new authority alone, so the handshake succeeds just with the new certificate.
    const RawAnswer after = RawGet(port, next.ca, "/version.php");
    QVERIFY(after.reply.startsWith("HTTP/1.1 200"));
    QCOMPARE(after.certificate, QSslCertificate::fromPath(next.certificateFile).value(0));

    // A key that does not load leaves the running one in place.
    QVERIFY(WriteFile(keyCopy, "not a key"));
    service.Signal(SIGHUP);
    QVERIFY2(service.WaitForLog(QStringLiteral("reload refused")), qPrintable(service.Log()));
    QVERIFY(RawGet(port, next.ca, "/version.php").reply.startsWith("HTTP/1.1 200"));
}

// SIGTERM in the middle of a request: the request is answered, then the process ends with 0.
void TestOperations::stopFinishesRequestsInFlight() {
    // Must exist before the service starts, which gets its path in NOTIFY_SOCKET and reports its
    // state there as it would to systemd.
    test::CNotifySocket notify(m_dataDir->filePath(QStringLiteral("notify")));
    CServiceProcess service;
    service.SetEnv(QStringLiteral("NOTIFY_SOCKET"), notify.Path());
    service.Start({QStringLiteral("--config"), WriteConfig()});
    const quint16 port = service.WaitForPort();
    QVERIFY2(port != 0, qPrintable(service.Log()));
    QTRY_VERIFY_WITH_TIMEOUT(notify.Received().contains(QLatin1String("READY=1")), kWaitMs);
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({m_pki.ca});
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    QVERIFY(socket.waitForEncrypted(kWaitMs));
    // Completes the handshake but sends no request, to be compared with the connection that is in
    // the middle of one.
    QSslSocket idle;
    idle.setSslConfiguration(tls);
    idle.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    QVERIFY(idle.waitForEncrypted(kWaitMs));
    const QByteArray form = "name=Bob&pass=secret1&pass2=secret1&form_token=x";
    // Content-Length announces all 48 bytes of the form, but just the first 10, "name=Bob&p", are
    // sent. The service has to wait for the other 38 and the request is in flight when the signal
    // comes.
    socket.write(
        "POST /register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        QByteArray::number(form.size()) + "\r\n\r\n" + form.left(10));
    // Pushes the bytes out to the system before the signal; they could otherwise still sit in the
    // socket's buffer.
    QVERIFY(socket.waitForBytesWritten(kWaitMs));
    service.Signal(SIGTERM);
    QVERIFY2(service.WaitForLog(QStringLiteral("stopping")), qPrintable(service.Log()));
    QTRY_VERIFY_WITH_TIMEOUT(notify.Received().contains(QLatin1String("STOPPING=1")), kWaitMs);
    // The idle connection is closed at once, the one in a request is not.
    QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QAbstractSocket::UnconnectedState, kWaitMs);
    QCOMPARE(RawGet(port, m_pki.ca, "/version.php").reply, QByteArray()); // no new connections
    // The rest of the form, sent after the stop began, completes the request.
    socket.write(form.mid(10));
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kWaitMs))
        reply += socket.readAll();
    reply += socket.readAll();
    QVERIFY2(reply.startsWith("HTTP/1.1 403"), reply.constData()); // answered: the token is made up
    // The request did not ask for this; the service announces that it will take no further one on
    // the connection.
    QVERIFY(reply.contains("Connection: close"));
    QVERIFY(service.Process().waitForFinished(kWaitMs));
    // The exit code has a meaning just for a normal exit, so this comes before it: a process ended
    // by the signal itself would show here.
    QCOMPARE(service.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.Process().exitCode(), 0);
    QVERIFY2(service.Log().contains(QLatin1String("stopped, 0 connections were cut")),
             qPrintable(service.Log()));
}

void TestOperations::versionAndExportToStandardOutput() {
    QProcess version;
    version.start(QStringLiteral(TAVO_WEBSERVICE_BINARY), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(kWaitMs));
    QCOMPARE(version.exitCode(), 0);
    QVERIFY(version.readAllStandardOutput().contains(QByteArray(service::kVersionToken.data())));

    QProcess dump;
    dump.start(QStringLiteral(TAVO_WEBSERVICE_BINARY),
               {QStringLiteral("--config"), WriteConfig(), QStringLiteral("export"), QStringLiteral("-")});
    QVERIFY(dump.waitForFinished(kWaitMs));
    QCOMPARE(dump.exitCode(), 0);
    // The channels are not merged here, so this is standard output alone. It has to hold the dump
    // and nothing else, or it could not be piped into a file; the check for "exported" below keeps
    // status messages out of it.
    const QByteArray out = dump.readAllStandardOutput();
    QVERIFY2(out.startsWith("{") && out.contains("\"format\":\"tavo-webservice dump\""), out.constData());
    QVERIFY(!out.contains("exported"));
}

// Runs on QCoreApplication, so no display is needed, yet there is an event loop for the network
// and the timers.
QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
