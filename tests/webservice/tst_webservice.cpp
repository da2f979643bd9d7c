// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web service in this process over HTTPS on 127.0.0.1, trusting only the test's own authority.
#include "../support/pgcluster.h"
#include "../support/testpki.h"
#include "online/servicecontract.h"
#include "webservice/admin.h"
#include "webservice/limits.h"
#include "webservice/log.h"
#include "webservice/reachability.h"
#include "webservice/reply.h"
#include "webservice/service.h"
#include "webservice/tls.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavo;
using namespace tavo::webservice;

namespace {

// Bounds one wait, not a whole case: Send, qWaitFor and most QTRY macros here take it as their
// limit, so a case with several waits may run longer. A wait that succeeds ends at once, so the
// size costs time only when something fails.
constexpr int kWaitMs = 60000; // hashing is slow under the sanitizers

// Builds the string from pointer and length, so the view needs no terminating NUL. Latin-1 maps
// each byte to one character, which suits the ASCII constants of the service contract.
QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A check value as the game makes it for an address whose second group is `second`.
QString CheckValue(std::uint32_t second, std::uint32_t draw = 17) {
    return QString::number(
        (draw % service::kCheckRangeSize + service::kCheckRangeStart) * service::kCheckMultiplier + second);
}

// What a case sees of one HTTP answer. Send fills all the fields; Burst fills only status and
// body. A status of 0 means that no HTTP answer came, because the connection was dropped or the
// wait ran out.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray location;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// Answers from a list and notes every address it was asked to dial.
class CScriptedProbe : public IReachabilityProbe {
public:
    // Keeps a reference to the caller's list, so that the case can read it after the service has
    // taken ownership of the probe. The list must still exist whenever Probe is called.
    CScriptedProbe(QList<QHostAddress>& asked, bool reachable) : m_asked(asked), m_reachable(reachable) {}
    void Probe(const QHostAddress& address, std::function<void(bool)> done) override {
        m_asked.append(address);
        // Answers from the event loop after Probe has returned, as a real connection attempt
        // would, so the service is not called back in the middle of its own call. The result is
        // copied into the lambda, which therefore does not need the probe to live on.
        QTimer::singleShot(0, [done, reachable = m_reachable] { done(reachable); });
    }

private:
    QList<QHostAddress>& m_asked;
    bool m_reachable;
};

// Holds the question until the test answers it.
class CHeldProbe : public IReachabilityProbe {
public:
    // The callback is stored in a variable of the test case, which must outlive the questions put
    // to this probe. An empty function there means that nothing has been asked yet.
    explicit CHeldProbe(std::function<void(bool)>& pending) : m_pending(pending) {}
    // A second question would replace the first one's callback, so a case using this probe asks
    // for one listing at a time.
    void Probe(const QHostAddress&, std::function<void(bool)> done) override { m_pending = std::move(done); }

private:
    std::function<void(bool)>& m_pending;
};

} // namespace

// Runs the service in this process and talks to it as browsers, game servers and raw sockets do.
// Qt Test calls init and cleanup around each data row, so every row has its own database, ports
// and network manager. A case first changes m_config, then calls Start, which copies it; later
// changes to m_config do not reach the running service. Register, Login and ListLoopback set the
// scene, Get, Post and Burst send requests, and Snapshot, LimitCount and PointsOf read what was
// stored.
class TestWebService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registrationForm_data();
    void registrationForm();
    void registrationRefusesNameInOtherCase();
    void loginGivesFreshTokens();
    void loginRefused_data();
    void loginRefused();
    void tokenCheck_data();
    void tokenCheck();
    void passwordsAndTokensStoredOnlyAsHashes();
    void hashesOfEarlierBuildsStillLogIn_data();
    void hashesOfEarlierBuildsStillLogIn();
    void userCommands();
    void listingCheckValue_data();
    void listingCheckValue();
    void listingReachability();
    void listingOnlyForTheAsker();
    void answerAfterTheAskerLeft();
    void showListsEveryServer();
    void deleteListing();
    void storedListingsKeepTheirOrder();
    void points_data();
    void points();
    void pointsOnlyForNamesTheServerChecked_data();
    void pointsOnlyForNamesTheServerChecked();
    void finishReportedOncePerGame_data();
    void finishReportedOncePerGame();
    void guestbookCheckFlags();
    void guestbookCheckOnlyForListedServers();
    void guestbookPageEscapesMarkup();
    void guestbookPageRendersText_data();
    void guestbookPageRendersText();
    void guestbookPageFollowsSignatures();
    void formsNeedTheirPagesToken_data();
    void formsNeedTheirPagesToken();
    void pagesForbidScriptsAndFrames();
    void guestbookSignLimits_data();
    void guestbookSignLimits();
    void guestbookPageOfUnknownPlayer();
    void plainHttpServesOnlyTheGuestbook();
    void version();
    void configuredVersion();
    void badRequestsChangeNothing_data();
    void badRequestsChangeNothing();
    void oversizedRequestsRefusedAtOnce_data();
    void oversizedRequestsRefusedAtOnce();
    void requestFraming_data();
    void requestFraming();
    void targetsReadAsQtReadsThem_data();
    void targetsReadAsQtReadsThem();
    void headersAsTheHandlerSeesThem_data();
    void headersAsTheHandlerSeesThem();
    void answersCarryDateAndAllow_data();
    void answersCarryDateAndAllow();
    void pipelinedAnswersWaitForTheReader_data();
    void pipelinedAnswersWaitForTheReader();
    void longAnswersArriveWhole_data();
    void longAnswersArriveWhole();
    void idleConnectionsDropped_data();
    void idleConnectionsDropped();
    void connectionCaps();
    void limitsHold_data();
    void limitsHold();
    void limitsCommands();
    void loginGuessesHashedWithinTheLimit();
    void guessesDoNotLockTheOwnerOut_data();
    void guessesDoNotLockTheOwnerOut();
    void pointsBoundedPerNameAndServer_data();
    void pointsBoundedPerNameAndServer();
    void pointsArrivingTogether_data();
    void pointsArrivingTogether();
    void addressFromTrustedProxiesOnly_data();
    void addressFromTrustedProxiesOnly();
    void behindHaproxy();
    void instancesOnOnePostgresDatabaseAnswerAlike();
    void keyFileMustBePrivate_data();
    void keyFileMustBePrivate();
    void databaseAndLogPrivate();

private:
    void Start(std::unique_ptr<IReachabilityProbe> probe = nullptr, const QString& version = {});
    Answer Get(const QString& pathAndQuery, bool plainHttp = false);
    Answer Post(const QString& pathAndQuery, const QList<QPair<QString, QString>>& form,
                bool plainHttp = false, const QList<QPair<QByteArray, QByteArray>>& headers = {});
    Answer Send(QNetworkReply* reply);
    QString Login(const QString& name, const QString& password);
    void Register(const QString& name, const QString& password, bool moderator = false);
    void ListLoopback(const QString& name = QStringLiteral("TestServer"));
    QStringList Snapshot();
    std::unique_ptr<QTcpSocket> Open(quint16 port, const QHostAddress& from = QHostAddress::LocalHost);
    QList<Answer> Burst(const QStringList& paths, const QHostAddress& from, int connections,
                        const QList<quint16>& ports = {});
    int LimitCount(const QString& subject, const QString& kind);
    void Execute(const QString& sql, const QVariantList& values);
    qint64 PointsOf(const QString& name);

    // Holds the certificate and key files that m_pki names, so it has to last as long as the whole
    // run. It is declared before m_pki and separate from m_dataDir, which is replaced for each
    // row.
    QTemporaryDir m_pkiDir;
    test::TestPki m_pki;
    // Database, configuration files and log of the current row. The directory is removed in
    // cleanup, after the service that has files open in it.
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<QNetworkAccessManager> m_net;
    // Null until Start has run and again after cleanup. Get, Post, Register and PointsOf use it
    // without a check, so Start has to come first in a case.
    std::unique_ptr<CService> m_service;
    // Started for the first case that needs it, shared by those after.
    std::unique_ptr<test::CPostgresCluster> m_cluster;
    // Why PostgreSQL cannot be used; empty while it was not tried or works. Once set it stays for
    // the run, so the remaining PostgreSQL rows are skipped without another attempt to start a
    // cluster.
    QString m_clusterProblem;
    // Points the next Start at a new database: "sqlite" (as init leaves it) or "postgresql", where the
    // reports take another path; false when PostgreSQL cannot run here.
    bool UseBackend(const QString& backend);
    std::unique_ptr<QTcpServer> m_infoPort; // stands in for a game server's info port
    // The settings for the next Start. init resets them for each row, so a limit changed by one
    // case does not leak into another. The commands run by LimitCount also take the database from
    // here.
    Config m_config;
    bool m_postWithoutToken = false; // Post() fetches no form token for the form
};

// Makes the certificate authority, the certificate and the key once, as all cases can share them.
// If this fails, Qt Test runs none of the cases, which could not open an HTTPS connection anyway.
void TestWebService::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    QVERIFY(m_pkiDir.isValid());
    m_pki = test::TestPki::Make(QDir(m_pkiDir.path()));
    QVERIFY2(m_pki.error.isEmpty(), qPrintable(m_pki.error));
}

// Starts every row from the default settings and an empty directory. It does not start the
// service, so that a case can still adjust m_config or pick another database.
void TestWebService::init() {
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    m_config = Config{};
    // Port 0 lets the system choose a free port, so that tests running side by side do not
    // collide. The ports in use are known only after Start, through HttpsPort and HttpPort.
    m_config.httpsPort = 0;
    m_config.httpPort = 0;
    m_config.certificateFile = m_pki.certificateFile;
    m_config.keyFile = m_pki.keyFile;
    m_config.databaseFile = m_dataDir->filePath(QStringLiteral("tavo.sqlite"));
    // The lowest count the service takes keeps hashing short, as nearly every case registers and
    // logs in somebody.
    m_config.pbkdf2Iterations = kMinPbkdf2Iterations;
    m_config.probeTimeoutMs = 1000;
    // The stand-in info port holds its port from the start, so that no other program can take it.
    m_infoPort = std::make_unique<QTcpServer>();
    // The kernel completes connections to a listening port even if nobody accepts them in the
    // program, so the port needs no further code to count as reachable.
    QVERIFY(m_infoPort->listen(QHostAddress::LocalHost, 0));
    m_config.probePort = m_infoPort->serverPort();
    // A new manager for each row keeps no connections open to the service of the row before, whose
    // port may have been handed out again.
    m_net = std::make_unique<QNetworkAccessManager>();
}

// Has to be called before Start, which copies the configuration. For SQLite there is nothing to
// do, since init has already named a file in the new directory. Snapshot and Execute open
// m_config.databaseFile as SQLite, so they cannot be used after switching to PostgreSQL.
bool TestWebService::UseBackend(const QString& backend) {
    if (backend != QLatin1String("postgresql"))
        return true;
    // Tried once in the run: after a success m_cluster is set, after a failure m_clusterProblem
    // is, and either one keeps this block from running again.
    if (!m_cluster && m_clusterProblem.isEmpty()) {
        m_cluster = std::make_unique<test::CPostgresCluster>();
        m_clusterProblem = m_cluster->Start();
    }
    if (!m_clusterProblem.isEmpty())
        return false;
    QString error;
    // Each PostgreSQL row gets a database of its own in the shared cluster, so rows see no names,
    // points or limits of one another.
    m_config.databaseFile = m_cluster->NewDatabase(&error);
    m_config.databasePasswordFile = m_cluster->PasswordFile();
    if (m_config.databaseFile.isEmpty())
        m_clusterProblem = error;
    // A failure to create the database is kept like a failure to start the cluster: this row and
    // the later PostgreSQL rows are then skipped with that text.
    return m_clusterProblem.isEmpty();
}

// The order matters. The client's connections go first, then the service, which still uses the
// info port and the database, and the directory with the database last. The token flag is reset
// because formsNeedTheirPagesToken sets it for one of its rows only.
void TestWebService::cleanup() {
    m_postWithoutToken = false;
    m_net.reset();
    m_service.reset();
    m_infoPort.reset();
    m_dataDir.reset();
}

// Creates and starts the service from a copy of m_config. Without a probe handed in, the service
// finds out by real connections to probePort whether a server can be reached, as
// listingReachability shows.
void TestWebService::Start(std::unique_ptr<IReachabilityProbe> probe, const QString& version) {
    // The version goes into the copy only, so a second Start in the same case begins with the
    // unchanged m_config.
    Config config = m_config;
    config.versionToken = version.isEmpty() ? Text(service::kVersionToken) : version;
    // The new service is built before the old one is destroyed by the assignment. A case that
    // restarts on the same database therefore resets m_service itself first, as
    // storedListingsKeepTheirOrder does.
    m_service = std::make_unique<CService>(config, std::move(probe));
    QString error;
    // A failing check here returns from Start, not from the calling case: the row counts as
    // failed, but its next statements still run.
    QVERIFY2(m_service->Start(&error), qPrintable(error));
}

// Turns an asynchronous reply into a plain return value by running an event loop until it is
// finished or kWaitMs have passed. The running loop also serves the other sockets and timers of
// this thread. Takes over the reply, which the caller must not use afterwards.
Answer TestWebService::Send(QNetworkReply* reply) {
    QTimer limit;
    limit.setSingleShot(true);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kWaitMs);
    // A reply that finished earlier emits no further signal, and the loop would then run for the
    // whole limit. That happens when several requests are sent first and awaited one after
    // another, as in instancesOnOnePostgresDatabaseAnswerAlike.
    if (!reply->isFinished())
        loop.exec();
    Answer answer;
    // After a timeout the default Answer goes back with status 0. A reply that finished without
    // any HTTP answer also ends with 0, since the missing attribute converts to 0.
    if (reply->isFinished()) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.location = reply->rawHeader("Location");
        for (const auto& [name, value] : reply->rawHeaderPairs())
            answer.headers.insert(name.toLower(), value);
    }
    // Deletion waits for the event loop, because the reply may still have events of its own
    // pending. Deleting one that has not finished aborts its request.
    reply->deleteLater();
    return answer;
}

// Builds what all requests of Get and Post share. Setting the list of authorities replaces the
// system's, so a certificate that the test's authority did not issue makes the request fail.
static QNetworkRequest MakeRequest(const QUrl& url, const QSslCertificate& ca) {
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({ca});
    request.setSslConfiguration(tls);
    // The service answers without it too: the raw requests that Burst sends carry no user agent.
    request.setHeader(QNetworkRequest::UserAgentHeader, Text(service::kClientId));
    // As a German browser asks: Qt would name the English of the test's C locale.
    request.setRawHeader("Accept-Language", "de-DE,de");
    // Without this the network manager may follow the 303 after a signature, and the case would
    // see the status of the page instead of the 303 and its Location.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// The path goes without a leading slash, as the base ends in one. It must already be
// percent-encoded: strict mode corrects nothing, so that a request reaches the service as the case
// wrote it.
Answer TestWebService::Get(const QString& pathAndQuery, bool plainHttp) {
    const QString base = plainHttp ? QStringLiteral("http://127.0.0.1:%1/").arg(m_service->HttpPort())
                                   : QStringLiteral("https://127.0.0.1:%1/").arg(m_service->HttpsPort());
    return Send(m_net->get(MakeRequest(QUrl(base + pathAndQuery, QUrl::StrictMode), m_pki.ca)));
}

// Posts a form as a browser does, which costs two requests: one for the page that carries the
// token, one for the form itself. A case that brings its own form_token, or sets
// m_postWithoutToken, sends just the form.
Answer TestWebService::Post(const QString& pathAndQuery, const QList<QPair<QString, QString>>& form,
                            bool plainHttp, const QList<QPair<QByteArray, QByteArray>>& headers) {
    const QString base = plainHttp ? QStringLiteral("http://127.0.0.1:%1/").arg(m_service->HttpPort())
                                   : QStringLiteral("https://127.0.0.1:%1/").arg(m_service->HttpsPort());
    QNetworkRequest request = MakeRequest(QUrl(base + pathAndQuery, QUrl::StrictMode), m_pki.ca);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // As a browser does: the form's token comes from the page that shows the form.
    QList<QPair<QString, QString>> fields = form;
    // A token given by the case must stay the only one, otherwise the forged and foreign tokens of
    // formsNeedTheirPagesToken would be accompanied by a valid one.
    const bool ownToken = std::any_of(fields.cbegin(), fields.cend(), [](const auto& field) {
        return field.first == QLatin1String("form_token");
    });
    if (!ownToken && !m_postWithoutToken) {
        static const QRegularExpression tokenField(QStringLiteral("name=\"form_token\" value=\"([^\"]*)\""));
        // The page is fetched from the same path over the same protocol as the form will use. A
        // page without a form, such as the 404 for an unknown player, gives no match, and the form
        // is then sent without a token.
        const QRegularExpressionMatch match =
            tokenField.match(QString::fromUtf8(Get(pathAndQuery, plainHttp).body));
        if (match.hasMatch())
            fields.append({QStringLiteral("form_token"), match.captured(1)});
    }
    QByteArray body;
    // Both parts are encoded before they are joined, so separators inside a value survive. The
    // password "a&b #c+d" goes out as "a%26b%20%23c%2Bd": the plus sign must be encoded as well,
    // because in a form a bare one stands for a blank.
    for (const auto& [key, value] : fields)
        body +=
            (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    return Send(m_net->post(request, body));
}

// Logs in as the game does and returns the token, or an empty string when the login was refused or
// did not get an answer. Callers rely on that to test for success with isEmpty.
QString TestWebService::Login(const QString& name, const QString& password) {
    // Both values are filled in by one call of arg. With two calls, an escape such as "%20" from
    // the name could be taken for a place marker by the second.
    const Answer answer = Get(QStringLiteral("authuser.php?name=%1&pass=%2")
                                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                                       QString::fromLatin1(QUrl::toPercentEncoding(password))));
    // The QByteArray is made from the bare pointer of a string view, which works only for a
    // constant that ends in a NUL, as string literals do. A refused login has status 200 as well,
    // so the marker is what decides.
    if (answer.status != 200 || !answer.body.startsWith(QByteArray(service::kLoginMarker.data())))
        return {};
    return QString::fromLatin1(answer.body.mid(static_cast<qsizetype>(service::kLoginMarker.size())));
}

// Adds the account directly instead of using the web form. Such accounts do not count as
// registrations of an address: limitsHold adds two this way and can still register two through the
// form with a limit of two.
void TestWebService::Register(const QString& name, const QString& password, bool moderator) {
    QCOMPARE(m_service->Accounts().Add(name, password, moderator), CAccounts::AddResult::Added);
}

// Lists 127.0.0.1 with an info port that answers.
void TestWebService::ListLoopback(const QString& name) {
    QVERIFY(m_infoPort->isListening() ||
            m_infoPort->listen(QHostAddress::LocalHost, static_cast<quint16>(m_config.probePort)));
    // The name is put into the query as it is, so it has to consist of characters that need no
    // encoding. Listing the same address again replaces its earlier entry.
    const Answer answer = Get(QStringLiteral("tavo_server.php?action=insert&ip=127.0.0.1&name=%1&pass=%2")
                                  .arg(name, CheckValue(0)));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray("0"));
}

// Every row of every table, read through a connection of the test's own.
QStringList TestWebService::Snapshot() {
    // Gives one string per row, so two states can be compared as lists. Read are users, tokens,
    // listings and guestbook; the tables limits and logins, which Execute changes in other cases,
    // are left out, so a counter that moves does not appear as a difference.
    QStringList rows;
    {
        // The inner block ends the life of the database handle and its queries before
        // removeDatabase is called. Qt complains of a connection still in use if a copy of the
        // handle exists at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("snapshot"));
        db.setDatabaseName(m_config.databaseFile);
        if (!db.open())
            return {QStringLiteral("cannot open")};
        for (const char* table : {"users", "tokens", "listings", "guestbook"}) {
            QSqlQuery query(db);
            // Sorting by rowid makes the order of rows repeatable, which the comparison of two
            // snapshots needs.
            query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            while (query.next()) {
                // The table's name comes first, so callers can pick rows by prefix, such as
                // "guestbook|" or "users|".
                QStringList fields{QLatin1String(table)};
                for (int i = 0; i < query.record().count(); ++i)
                    fields << query.value(i).toString();
                rows << fields.join(QLatin1Char('|'));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("snapshot"));
    return rows;
}

// A raw connection to the service, from `from` (any loopback address).
std::unique_ptr<QTcpSocket> TestWebService::Open(quint16 port, const QHostAddress& from) {
    // Returns while the connection is still being made. Data written before that is kept by the
    // socket and sent once connected; callers that need the connection itself wait for
    // ConnectedState.
    auto socket = std::make_unique<QTcpSocket>();
    if (from != QHostAddress(QHostAddress::LocalHost))
        socket->bind(from);
    socket->connectToHost(QHostAddress::LocalHost, port);
    return socket;
}

// The answers to `paths`, sent at once over HTTPS from `from` on `connections` connections, each
// connection's share pipelined, the connections spread over `ports` (the service's own when empty); in
// no particular order.
QList<Answer> TestWebService::Burst(const QStringList& paths, const QHostAddress& from, int connections,
                                    const QList<quint16>& ports) {
    // Deals the paths out to the connections in turn, opens all of them, then writes everything in
    // one go and waits until the service has closed each. Returns an empty list when a handshake
    // or a close takes too long, so callers compare the number of answers first.
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    std::vector<QByteArray> requests(static_cast<std::size_t>(connections));
    // Sized once and not changed afterwards, since the lambdas below hold references to its
    // elements.
    std::vector<QByteArray> received(static_cast<std::size_t>(connections));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // True for the final request of each connection. With 10 paths on 8 connections,
        // connection 0 gets paths 0 and 8: 0 + 8 is below 10, so path 0 keeps the connection open,
        // while 8 + 8 is not, so path 8 asks to close it. With more connections than paths some
        // would send nothing and not ask for a close.
        const bool last = i + connections >= paths.size();
        requests[static_cast<std::size_t>(i % connections)] += "GET /" + paths[i].toLatin1() +
                                                               " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                                               (last ? "Connection: close\r\n\r\n" : "\r\n");
    }
    for (int i = 0; i < connections; ++i) {
        auto socket = std::make_unique<QSslSocket>();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({m_pki.ca});
        socket->setSslConfiguration(tls);
        socket->bind(from);
        QSslSocket* raw = socket.get();
        QByteArray& into = received[static_cast<std::size_t>(i)];
        connect(raw, &QSslSocket::readyRead, raw, [raw, &into] { into += raw->readAll(); });
        // With several ports the connections alternate between them, so two instances get equal
        // shares when the number of connections is even.
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"),
                                       ports.isEmpty() ? m_service->HttpsPort() : ports[i % ports.size()]);
        sockets.push_back(std::move(socket));
    }
    // All handshakes are finished before the first request is written. Otherwise the first
    // connections would be answered while the later ones are still being set up.
    for (const auto& socket : sockets)
        if (!QTest::qWaitFor([&] { return socket->isEncrypted(); }, kWaitMs))
            return {};
    // All written in one go, so that the service reads them together.
    for (int i = 0; i < connections; ++i)
        sockets[static_cast<std::size_t>(i)]->write(requests[static_cast<std::size_t>(i)]);
    // The service closes a connection after answering its last request, so a closed socket means
    // that all its answers have arrived.
    for (const auto& socket : sockets)
        if (!QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, kWaitMs))
            return {};
    QList<Answer> answers;
    // A copy, because the loop cuts each answer off the front until no complete head is left.
    for (QByteArray bytes : received) {
        for (qsizetype end = bytes.indexOf("\r\n\r\n"); end >= 0; end = bytes.indexOf("\r\n\r\n")) {
            Answer answer;
            // "HTTP/1.1 " is nine characters long, so the three digits of the status start at
            // index 9.
            answer.status = bytes.mid(9, 3).toInt();
            // Stays 0 if an answer has no Content-Length; the next answer is then expected
            // directly after the blank line.
            qsizetype length = 0;
            for (const QByteArray& line : bytes.left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            answer.body = bytes.mid(end + 4, length);
            // Removes exactly the head, the blank line and the body, which leaves the status line
            // of the next pipelined answer at the front.
            bytes.remove(0, end + 4 + length);
            answers.append(answer);
        }
    }
    return answers;
}

// The count of a limit as `limits list` shows it; 0 when it has none.
int TestWebService::LimitCount(const QString& subject, const QString& kind) {
    QByteArray output;
    QByteArray errors;
    QTextStream out(&output);
    QTextStream err(&errors);
    // A failing command gives -1, which differs from 0 for a counter that does not exist.
    if (RunLimitsCommand(m_config, {QStringLiteral("list")}, out, err) != 0)
        return -1;
    for (const QByteArray& line : output.split('\n')) {
        // Fields are separated by tabs: subject, kind in words, count. The kind is the printed
        // wording, such as "failed logins per name", because one subject can have several
        // counters.
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 3 && fields[0] == subject.toLatin1() && fields[1] == kind.toLatin1())
            return fields[2].toInt();
    }
    return 0;
}

// One statement through a connection of the test's own, beside the service's.
void TestWebService::Execute(const QString& sql, const QVariantList& values) {
    {
        // Runs in a block of its own for the same reason as in Snapshot: handle and query must be
        // gone before the connection is removed. It has another connection name, so the two
        // helpers cannot get in each other's way.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("execute"));
        db.setDatabaseName(m_config.databaseFile);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare(sql));
        // The values are bound in order to the question marks of the statement, so their number
        // must match.
        for (const QVariant& value : values)
            query.addBindValue(value);
        QVERIFY(query.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("execute"));
}

// Reads through the service's own account list, which works for SQLite and PostgreSQL alike. The
// name is compared with its case, and -1 tells a missing account from one with 0 points.
qint64 TestWebService::PointsOf(const QString& name) {
    for (const CAccounts::Entry& entry : m_service->Accounts().List())
        if (entry.name == name)
            return entry.points;
    return -1;
}

// Rows on both sides of each bound: names of 2 and 19 characters pass, 1 and 20 do not; passwords
// of 4 and 20 pass, 3 and 21 do not. "Spieler1" has a valid form but is refused as a default name.
void TestWebService::registrationForm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("pass2");
    QTest::addColumn<bool>("registered");
    QTest::newRow("valid") << "Alice"
                           << "secret1"
                           << "secret1" << true;
    QTest::newRow("shortest name and password") << "Al"
                                                << "abcd"
                                                << "abcd" << true;
    QTest::newRow("longest name and password") << "abcdefghij123456789"
                                               << "12345678901234567890"
                                               << "12345678901234567890" << true;
    QTest::newRow("password with signs") << "Bob"
                                         << "a&b #c+d"
                                         << "a&b #c+d" << true;
    QTest::newRow("one character") << "A"
                                   << "secret1"
                                   << "secret1" << false;
    QTest::newRow("twenty characters") << "abcdefghij1234567890"
                                       << "secret1"
                                       << "secret1" << false;
    QTest::newRow("underscore") << "Al_ice"
                                << "secret1"
                                << "secret1" << false;
    QTest::newRow("umlaut") << QString::fromUtf8("Jörg") << "secret1"
                            << "secret1" << false;
    QTest::newRow("default name") << "Spieler1"
                                  << "secret1"
                                  << "secret1" << false;
    QTest::newRow("short password") << "Alice"
                                    << "abc"
                                    << "abc" << false;
    QTest::newRow("long password") << "Alice"
                                   << "123456789012345678901"
                                   << "123456789012345678901" << false;
    QTest::newRow("passwords differ") << "Alice"
                                      << "secret1"
                                      << "secret2" << false;
}

// Sends the form and then tries to log in. The login is what proves the result: a refused form
// must not leave an account behind, and a password with signs must arrive unchanged through form
// and query.
void TestWebService::registrationForm() {
    QFETCH(QString, name);
    QFETCH(QString, pass);
    QFETCH(QString, pass2);
    QFETCH(bool, registered);
    Start();
    const Answer form = Get(QStringLiteral("register"));
    QCOMPARE(form.status, 200);
    QVERIFY(form.body.contains("<form method=\"post\""));
    const Answer answer =
        Post(QStringLiteral("register"), {{"name", name}, {"pass", pass}, {"pass2", pass2}});
    // Only success has its status fixed here; registrationRefusesNameInOtherCase checks one of the
    // refusals by number.
    QCOMPARE(answer.status == 200, registered);
    QCOMPARE(answer.body.contains("<html"), true);
    QCOMPARE(!Login(name, pass).isEmpty(), registered);
}

// Names are unique without regard to case, while a login wants the case as registered. Without the
// first rule "ALICE" could pose as "Alice" in a game. The page is asked for as "register.html"
// here, which answers like "register".
void TestWebService::registrationRefusesNameInOtherCase() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const Answer answer =
        Post(QStringLiteral("register.html"), {{"name", "ALICE"}, {"pass", "other12"}, {"pass2", "other12"}});
    QCOMPARE(answer.status, 422);
    QVERIFY(Login(QStringLiteral("ALICE"), QStringLiteral("other12")).isEmpty());
}

// Logging in twice gives two different tokens, each made only of letters and digits and of the
// agreed length. The anchors in the pattern also show that nothing follows the token in the
// answer.
void TestWebService::loginGivesFreshTokens() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("a&b #c"));
    const QString first = Login(QStringLiteral("Alice"), QStringLiteral("a&b #c"));
    const QString second = Login(QStringLiteral("Alice"), QStringLiteral("a&b #c"));
    const QRegularExpression token(QStringLiteral("^[A-Za-z0-9]{%1}$").arg(service::kTokenLength));
    QVERIFY2(token.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(token.match(second).hasMatch(), qPrintable(second));
    QVERIFY(first != second);
}

void TestWebService::loginRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pass");
    QTest::newRow("wrong password") << "Alice"
                                    << "secret2";
    QTest::newRow("empty password") << "Alice"
                                    << "";
    QTest::newRow("name in other case") << "alice"
                                        << "secret1";
    QTest::newRow("unknown name") << "Mallory"
                                  << "secret1";
}

// A refusal comes with status 200 and some text; what tells it from a success is the missing
// marker at the start. Name and password go into the query unencoded, so the rows above use plain
// letters only.
void TestWebService::loginRefused() {
    QFETCH(QString, name);
    QFETCH(QString, pass);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const Answer answer = Get(QStringLiteral("authuser.php?name=%1&pass=%2").arg(name, pass));
    QCOMPARE(answer.status, 200);
    QVERIFY(!answer.body.startsWith(QByteArray(service::kLoginMarker.data())));
    QVERIFY(!answer.body.isEmpty());
}

// Both players exist in each row, so "Bob" fails because the token is Alice's and not because the
// name is unknown. In the last row Alice is a moderator, which shows that a refused check does not
// give away rights.
void TestWebService::tokenCheck_data() {
    QTest::addColumn<bool>("moderator");
    QTest::addColumn<QString>("askedName"); // the name sent with the token of "Alice"
    QTest::addColumn<bool>("ownToken");     // false: a token nobody was given
    QTest::addColumn<bool>("valid");
    QTest::newRow("player") << false << "Alice" << true << true;
    QTest::newRow("moderator") << true << "Alice" << true << true;
    QTest::newRow("made-up token") << false << "Alice" << false << false;
    QTest::newRow("another player's name") << false << "Bob" << true << false;
    QTest::newRow("name in other case") << true << "alice" << true << false;
}

void TestWebService::tokenCheck() {
    QFETCH(bool, moderator);
    QFETCH(QString, askedName);
    QFETCH(bool, ownToken);
    QFETCH(bool, valid);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"), moderator);
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    // The made-up token has the right length and characters. It can be refused only because nobody
    // was given it, not because of its form.
    const QString token = ownToken ? Login(QStringLiteral("Alice"), QStringLiteral("secret1"))
                                   : QStringLiteral("A").repeated(service::kTokenLength);
    QVERIFY(!token.isEmpty());
    const Answer answer = Get(QStringLiteral("authclient.php?name=%1&auth_id=%2").arg(askedName, token));
    QCOMPARE(answer.status, 200);
    const auto markerSize = static_cast<qsizetype>(service::kTokenMarker.size());
    QCOMPARE(answer.body.left(markerSize) == QByteArray(service::kTokenMarker.data()), valid);
    // The moderator marker follows the token marker directly. Looking at that position also works
    // on a refusal, where some other text stands there and must not read as the marker.
    const QByteArray rights =
        answer.body.mid(markerSize, static_cast<qsizetype>(service::kModeratorMarker.size()));
    QCOMPARE(rights == QByteArray(service::kModeratorMarker.data()), valid && moderator);
}

// Both accounts get the same password on purpose. With one salt for all, or none, their stored
// hashes would be equal and would show who shares a password.
void TestWebService::passwordsAndTokensStoredOnlyAsHashes() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("SamePass9"));
    Register(QStringLiteral("Bob"), QStringLiteral("SamePass9"));
    const QString token = Login(QStringLiteral("Alice"), QStringLiteral("SamePass9"));
    QVERIFY(!token.isEmpty());
    QFile file(m_config.databaseFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched, which covers any column and any leftover of a query in the file,
    // not just the fields that should hold a hash.
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("SamePass9"));
    QVERIFY(!bytes.contains(token.toLatin1()));
    // Same password, different salts: the stored hashes differ.
    QStringList hashes;
    // Parts 2 and 3 of the joined row, counted from the table's name as 0, hold salt and hash.
    for (const QString& row : Snapshot())
        if (row.startsWith(QLatin1String("users|")))
            hashes << row.section(QLatin1Char('|'), 2, 3);
    QCOMPARE(hashes.size(), 2);
    QVERIFY(hashes[0] != hashes[1]);
}

// Rows written by "user add" of a build that hashed with Qt's own PBKDF2.
void TestWebService::hashesOfEarlierBuildsStillLogIn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("salt");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    const QString veteranSalt = QStringLiteral("30C5390559C1A58E47A1413AD6A1B279");
    const QString veteranHash =
        QStringLiteral("4CFFA87D31E972BBC45358F8A330C5BF5176974ACF7828E0FFC539F17DC6F9A8");
    const QString umlautSalt = QStringLiteral("F8DB7930A9C9D5C6B35FC2E995E6E238");
    const QString umlautHash =
        QStringLiteral("696C4DA781D1DBA85EA04A34C4129F249155F939507D81268311924FDF7B6460");
    // This row and the next have one wrong twin each further down, with the same salt and hash.
    // They show that the hash is really compared and that the umlaut is not simplified on its way.
    QTest::newRow("signs and a blank") << "Veteran" << veteranSalt << veteranHash << "Alt&Pass #1" << true;
    QTest::newRow("umlaut as UTF-8") << "Umlaut" << umlautSalt << umlautHash
                                     << QString::fromUtf8("Kühlschrank9") << true;
    QTest::newRow("one letter off") << "Veteran" << veteranSalt << veteranHash << "Alt&Pass #2" << false;
    QTest::newRow("umlaut replaced") << "Umlaut" << umlautSalt << umlautHash << "Kuhlschrank9" << false;
}

void TestWebService::hashesOfEarlierBuildsStillLogIn() {
    QFETCH(QString, name);
    QFETCH(QString, salt);
    QFETCH(QString, hash);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    Start();
    // Writes the row past the account code, with salt and hash as raw bytes and 100000 iterations.
    // The login can succeed only if the service hashes with the values of the row rather than with
    // those it uses for new accounts.
    Execute(QStringLiteral(
                "INSERT INTO users (name, salt, hash, iterations, created) VALUES (?, ?, ?, 100000, 0)"),
            {name, QByteArray::fromHex(salt.toLatin1()), QByteArray::fromHex(hash.toLatin1())});
    QCOMPARE(!Login(name, password).isEmpty(), accepted);
}

// The operator's commands work on the database before any service has been started on it. The
// service started afterwards on the same file then accepts the account, which shows that both
// agree on the stored form.
void TestWebService::userCommands() {
    // "add" reads the password from its input stream, so it does not stand among the arguments.
    QByteArray input = "modpass1\n";
    QByteArray output;
    QByteArray errors;
    QTextStream in(&input);
    QTextStream out(&output);
    QTextStream err(&errors);
    QCOMPARE(RunUserCommand(m_config, {QStringLiteral("add"), QStringLiteral("Guru")}, true, in, out, err),
             0);
    QCOMPARE(RunUserCommand(m_config, {QStringLiteral("list")}, false, in, out, err), 0);
    // A line of the list has name, points and rights, separated by tabs. A new account begins with
    // 0 points.
    QVERIFY2(output.contains("Guru\t0\tmoderator"), output.constData());
    QVERIFY(!output.contains("modpass1"));
    Start();
    const QString token = Login(QStringLiteral("Guru"), QStringLiteral("modpass1"));
    QVERIFY(!token.isEmpty());
    // The marker must be at the very end of the answer, behind the one that confirms the token.
    const Answer answer = Get(QStringLiteral("authclient.php?name=Guru&auth_id=") + token);
    QVERIFY(answer.body.endsWith(QByteArray(service::kModeratorMarker.data())));
}

// A value is accepted for any draw in the range but only for the asker's second group, here 0.
// "one more" is the value of second group 1, and "below the range" fits the multiplier but uses a
// draw just under the lowest.
void TestWebService::listingCheckValue_data() {
    QTest::addColumn<QString>("pass");
    QTest::addColumn<bool>("listed");
    QTest::newRow("valid") << CheckValue(0) << true;
    QTest::newRow("other draw") << CheckValue(0, 8999) << true;
    QTest::newRow("one more") << QString::number(CheckValue(0).toUInt() + 1) << false;
    QTest::newRow("for another second group") << CheckValue(5) << false;
    QTest::newRow("below the range") << QString::number((service::kCheckRangeStart - 1) *
                                                        service::kCheckMultiplier)
                                     << false;
    QTest::newRow("not a number") << "abc" << false;
    QTest::newRow("empty") << "" << false;
}

// Checks the answer and then the list, so a listing stored in spite of a refusal would be noticed.
void TestWebService::listingCheckValue() {
    QFETCH(QString, pass);
    QFETCH(bool, listed);
    Start();
    const Answer answer =
        Get(QStringLiteral("tavo_server.php?action=insert&ip=127.0.0.1&name=NONAME&pass=%1").arg(pass));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body.startsWith('0'), listed);
    // "66" is the answer for a server that cannot be reached. The info port does answer here, so a
    // wrong check value must not be reported as that.
    QVERIFY(!answer.body.startsWith("66"));
    const Answer show = Get(QStringLiteral("tavo_server.php?action=show"));
    // The list has name and address joined by a dash, and each entry ends in an underscore. "3"
    // stands for an empty list.
    QCOMPARE(show.body, listed ? QByteArray("NONAME-127.0.0.1_") : QByteArray("3"));
}

void TestWebService::listingReachability() {
    // A port that is bound but not listening refuses connections and stays ours: closing the stand-in
    // would free its port for any other test running at the same time.
    const int port = ::socket(AF_INET, SOCK_STREAM, 0);
    // The descriptor is owned by the scope guard below from here on, so the port is released on
    // each way out of the case.
    QVERIFY(port >= 0);
    const auto closePort = qScopeGuard([port] { ::close(port); });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still 0, so the system picks one; getsockname then tells which,
    // and it must be in m_config before Start.
    QCOMPARE(::bind(port, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    QCOMPARE(::getsockname(port, reinterpret_cast<sockaddr*>(&address), &length), 0);
    m_config.probePort = ntohs(address.sin_port);
    Start();
    const QString insert =
        QStringLiteral("tavo_server.php?action=insert&ip=127.0.0.1&name=Reach&pass=") + CheckValue(0);
    // While the socket is bound without listening, the kernel refuses the service's connection at
    // once. The answer is "66" and nothing is listed.
    const Answer closed = Get(insert);
    QCOMPARE(closed.body, QByteArray("66"));
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=show")).body, QByteArray("3"));

    // From here the kernel accepts connections on the same port, without any call to accept. The
    // same request now succeeds, which shows that the earlier refusal was not remembered.
    QCOMPARE(::listen(port, 4), 0);
    const Answer open = Get(insert);
    QCOMPARE(open.body, QByteArray("0"));
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=show")).body, QByteArray("Reach-127.0.0.1_"));
}

void TestWebService::listingOnlyForTheAsker() {
    QList<QHostAddress> asked;
    Start(std::make_unique<CScriptedProbe>(asked, true));
    const Answer other =
        Get(QStringLiteral("tavo_server.php?action=insert&ip=127.0.0.2&name=Other&pass=") + CheckValue(0));
    QCOMPARE(other.status, 403);
    QVERIFY(asked.isEmpty());
    const Answer own = Get(QStringLiteral("tavo_server.php?action=insert&ip=127.0.0.1&name=OwnServer&pass=") +
                           CheckValue(0));
    QCOMPARE(own.body, QByteArray("0"));
    QCOMPARE(asked, QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))});
}

// The listing waits for the probe while its asker goes away. The probe's late result must still be
// stored, and the service must cope with having nobody to answer.
void TestWebService::answerAfterTheAskerLeft() {
    std::function<void(bool)> pending;
    // One connection per address: the next one is taken only once the service has seen the first go.
    m_config.maxConnectionsPerAddress = 1;
    Start(std::make_unique<CHeldProbe>(pending));
    const QUrl url(
        QStringLiteral("https://127.0.0.1:%1/tavo_server.php?action=insert&ip=127.0.0.1&name=Gone&pass=%2")
            .arg(m_service->HttpsPort())
            .arg(CheckValue(0)));
    QNetworkReply* reply = m_net->get(MakeRequest(url, m_pki.ca));
    // Waits until the service has put its question to the probe. Aborting earlier could end the
    // request before it was read.
    QTRY_VERIFY_WITH_TIMEOUT(bool(pending), kWaitMs);
    reply->abort();
    reply->deleteLater();
    // With one connection allowed for the address, requests are turned away until the service has
    // noticed the abort, and give status 0 until then. The first 200 thus proves that the old
    // connection is gone before the probe is answered.
    QTRY_COMPARE_WITH_TIMEOUT(Get(QStringLiteral("tavo_server.php?action=show")).status, 200, kWaitMs);
    pending(true);
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=show")).body, QByteArray("Gone-127.0.0.1_"));
}

void TestWebService::showListsEveryServer() {
    Start();
    ListLoopback(QStringLiteral("First"));
    ListLoopback(QStringLiteral("Renamed")); // the same address is listed once, under its newest name
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=show")).body, QByteArray("Renamed-127.0.0.1_"));
}

// Tries three deletions in turn. Another address is refused with 403 although its check value is
// right, the wrong check value gets status 200 but leaves the entry, and the right one removes it.
// The last uses another draw than the listing did, so the value need not be the same one.
void TestWebService::deleteListing() {
    Start();
    ListLoopback();
    const Answer foreign =
        Get(QStringLiteral("tavo_server.php?action=delete&ip=10.1.2.3&pass=") + CheckValue(1));
    QCOMPARE(foreign.status, 403);
    const Answer wrong =
        Get(QStringLiteral("tavo_server.php?action=delete&ip=127.0.0.1&pass=") + CheckValue(3));
    QCOMPARE(wrong.status, 200);
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=show")).body, QByteArray("TestServer-127.0.0.1_"));
    const Answer right =
        Get(QStringLiteral("tavo_server.php?action=delete&ip=127.0.0.1&pass=") + CheckValue(0, 4242));
    QCOMPARE(right.status, 200);
    QCOMPARE(Get(QStringLiteral("tavo_server.php?action=show")).body, QByteArray("3"));
}

// Listings of an earlier run come back in their order; the answer follows every change after that.
void TestWebService::storedListingsKeepTheirOrder() {
    // This first start creates the tables that the statements below fill.
    Start();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString insert = QStringLiteral("INSERT INTO listings (ip, name, listed) VALUES (?, ?, ?)");
    // The rows are inserted in another order than their ages: 50, 100 and 70 seconds, and one of
    // 25 hours. By age that gives First, Local, Second; the one of 25 hours is too old to be
    // shown.
    Execute(insert, {"10.0.0.2", "Second", now - 50});
    Execute(insert, {"10.0.0.1", "First", now - 100});
    Execute(insert, {"10.0.0.3", "Expired", now - 25 * 3600});
    Execute(insert, {"127.0.0.1", "Local", now - 70});
    // The first service is gone before the next one opens the same database, so the rows are read
    // at a start and not merely found by a running service.
    m_service.reset();
    Start();
    const QString show = QStringLiteral("tavo_server.php?action=show");
    QCOMPARE(Get(show).body, QByteArray("First-10.0.0.1_Local-127.0.0.1_Second-10.0.0.2_"));
    const QString remove = QStringLiteral("tavo_server.php?action=delete&ip=127.0.0.1&pass=") + CheckValue(0);
    QCOMPARE(Get(remove).body, QByteArray("0"));
    QCOMPARE(Get(show).body, QByteArray("First-10.0.0.1_Second-10.0.0.2_"));
    // A server listed again after a deletion goes to the end, as its listing is the newest one.
    ListLoopback(QStringLiteral("Again"));
    QCOMPARE(Get(show).body, QByteArray("First-10.0.0.1_Second-10.0.0.2_Again-127.0.0.1_"));
    ListLoopback(QStringLiteral("Renamed"));
    QCOMPARE(Get(show).body, QByteArray("First-10.0.0.1_Second-10.0.0.2_Renamed-127.0.0.1_"));
}

// The same rows run on both databases. Accepted counts are 2, 10, 20, 30 and 40; the refused ones
// lie between and around them. The last rows each break one other condition with a valid count:
// check value, listing or case of the name.
void TestWebService::points_data() {
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("added");
    const QString valid = CheckValue(0);
    for (const QString& backend : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        // Starts a row with the database filled in, so the callers add only what differs. The
        // label may be a temporary, since newRow copies its tag.
        const auto row = [&](const QString& label) -> QTestData& {
            return QTest::newRow(qPrintable(backend + QStringLiteral(", ") + label)) << backend;
        };
        for (const char* count : {"2", "10", "20", "30", "40"})
            row(QStringLiteral("count %1").arg(QLatin1String(count)))
                << "Alice" << count << valid << true << QString::fromLatin1(count).toInt();
        for (const char* count : {"0", "1", "41", "100", "-2"})
            row(QStringLiteral("refused count %1").arg(QLatin1String(count)))
                << "Alice" << count << valid << true << 0;
        row(QStringLiteral("wrong check value")) << "Alice"
                                                 << "40" << CheckValue(9) << true << 0;
        row(QStringLiteral("server not listed")) << "Alice"
                                                 << "40" << valid << false << 0;
        row(QStringLiteral("name in other case")) << "alice"
                                                  << "40" << valid << true << 0;
    }
}

// Without a running PostgreSQL those rows are skipped, not failed. All rows get status 200, so the
// stored points are what is compared.
void TestWebService::points() {
    QFETCH(QString, backend);
    if (!UseBackend(backend))
        QSKIP(qPrintable(m_clusterProblem));
    QFETCH(QString, name);
    QFETCH(QString, count);
    QFETCH(QString, pass);
    QFETCH(bool, listed);
    QFETCH(int, added);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    // The login has to come after the listing: a server gets points only for names checked during
    // its present listing.
    if (listed) {
        ListLoopback();
        QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty()); // as the host does
    }
    const Answer answer =
        Get(QStringLiteral("tavo_points.php?name=%1&count=%2&ip=127.0.0.1&pass=%3").arg(name, count, pass));
    QCOMPARE(answer.status, 200);
    QCOMPARE(PointsOf(QStringLiteral("Alice")), added);
}

// What happened at the listed server before it reports a finish of Alice.
void TestWebService::pointsOnlyForNamesTheServerChecked_data() {
    // Each text in "steps" is a small script that the case carries out in order. Points are
    // expected only if Alice's login or a valid check of her token came from the server's address
    // after its latest listing began. A new listing forgets the checks before it, and a wrong
    // token or another player's check does not count for her.
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("added");
    for (const QString& backend : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        const auto row = [&](const char* label) -> QTestData& {
            return QTest::newRow(qPrintable(backend + QStringLiteral(", ") + QLatin1String(label)))
                   << backend;
        };
        row("host logged in while listed") << "list login" << 40;
        row("client checked while listed") << "login list check" << 40;
        row("checked before the listing") << "login check list" << 0;
        row("logged in before the listing") << "login list" << 0;
        row("listed anew after the login") << "list login list" << 0;
        row("check with a wrong token") << "login list badcheck" << 0;
        row("delisted and listed again") << "login list check delete list" << 0;
        row("another name checked") << "login list checkbob" << 0;
    }
}

void TestWebService::pointsOnlyForNamesTheServerChecked() {
    QFETCH(QString, backend);
    if (!UseBackend(backend))
        QSKIP(qPrintable(m_clusterProblem));
    QFETCH(QString, steps);
    QFETCH(int, added);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    QString token;
    // Bob logs in before any listing, so this login counts for no server. His token is used by
    // "checkbob" alone.
    QString bobToken = Login(QStringLiteral("Bob"), QStringLiteral("secret2"));
    // A check uses the token of the latest "login", so in a script that step must come before
    // "check" and "badcheck".
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("list")) {
            ListLoopback();
        } else if (step == QLatin1String("login")) {
            token = Login(QStringLiteral("Alice"), QStringLiteral("secret1"));
            QVERIFY(!token.isEmpty());
        } else if (step == QLatin1String("delete")) {
            QCOMPARE(
                Get(QStringLiteral("tavo_server.php?action=delete&ip=127.0.0.1&pass=") + CheckValue(0)).body,
                QByteArray("0"));
        } else {
            const bool bad = step == QLatin1String("badcheck");
            const bool bob = step == QLatin1String("checkbob");
            const QString name = bob ? QStringLiteral("Bob") : QStringLiteral("Alice");
            // For "badcheck" the first character is exchanged, "A" for "B" and any other for "A",
            // so the result is sure to differ. Length and remaining characters stay right, which
            // leaves the lookup as the only reason to refuse.
            const QString auth = bob   ? bobToken
                                 : bad ? QString(token).replace(0, 1, token[0] == 'A' ? 'B' : 'A')
                                       : token;
            const Answer check = Get(QStringLiteral("authclient.php?name=%1&auth_id=%2").arg(name, auth));
            // Compares the first 25 bytes of the marker, so the constant must be at least that
            // long. Bob's check succeeds like Alice's, yet gives her nothing.
            QCOMPARE(check.body.startsWith(QByteArray(service::kTokenMarker.data(), 25)), !bad);
        }
    }
    const QString finish =
        QStringLiteral("tavo_points.php?name=Alice&count=40&ip=127.0.0.1&pass=") + CheckValue(0);
    QCOMPARE(Get(finish).status, 200);
    QCOMPARE(PointsOf(QStringLiteral("Alice")), added);
}

// Captures count each time; a finish of a name once per server in ten minutes, also across listings.
void TestWebService::finishReportedOncePerGame_data() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// Alice's reports: 2 is taken, 40 is taken, 30 is refused as a second finish, and another capture
// of 2 is taken, which makes 44. Bob's finish of 30 counts, since the rule is per name. The answer
// is "0" for a report that was taken and "1" for one that was not.
void TestWebService::finishReportedOncePerGame() {
    QFETCH(QString, backend);
    if (!UseBackend(backend))
        QSKIP(qPrintable(m_clusterProblem));
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    ListLoopback();
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    QVERIFY(!Login(QStringLiteral("Bob"), QStringLiteral("secret2")).isEmpty());
    const auto report = [&](const char* name, int count) {
        return Get(QStringLiteral("tavo_points.php?name=%1&count=%2&ip=127.0.0.1&pass=%3")
                       .arg(QLatin1String(name))
                       .arg(count)
                       .arg(CheckValue(0)))
            .body;
    };
    QCOMPARE(report("Alice", 2), QByteArray("0"));
    QCOMPARE(report("Alice", 40), QByteArray("0"));
    QCOMPARE(report("Alice", 30), QByteArray("1"));
    QCOMPARE(report("Bob", 30), QByteArray("0"));
    QCOMPARE(report("Alice", 2), QByteArray("0"));
    // A new listing needs a new login before any points count. Alice logs in again, so the "1"
    // that follows can come only from her earlier finish, which outlives the listing.
    ListLoopback();
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    QCOMPARE(report("Alice", 40), QByteArray("1"));
    QCOMPARE(PointsOf(QStringLiteral("Alice")), 44);
    QCOMPARE(PointsOf(QStringLiteral("Bob")), 30);
}

// The answer has one digit for each of the four names, in their order: "0100" means something new
// for name1 only. Names without an account get "0", so the game can send its default names along.
void TestWebService::guestbookCheckFlags() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    Register(QStringLiteral("Carol"), QStringLiteral("secret3"));
    ListLoopback();
    const QString check =
        QStringLiteral("tavo_gbcheck.php?name0=Spieler1&name1=Alice&name2=Carol&name3=Spieler4");
    QCOMPARE(Get(check).body, QByteArray("0000"));
    const Answer signature = Post(QStringLiteral("tavo_showgb.php?name=Alice"),
                                  {{"author", "Dave"}, {"text", "Gut gespielt!"}}, true);
    QCOMPARE(signature.status, 303);
    // The location is relative, so it leads back to the same book on whatever host and port the
    // browser used.
    QCOMPARE(signature.location, QByteArray("tavo_showgb.php?name=Alice"));
    QCOMPARE(Get(check).body, QByteArray("0100"));
    QCOMPARE(Get(check).body, QByteArray("0000")); // reported once only
}

// Asking marks entries as reported, so a question from a server that is not listed must be refused
// before it marks anything. After the listing the entry is therefore still new, and the answer is
// "1000".
void TestWebService::guestbookCheckOnlyForListedServers() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    QCOMPARE(Post(QStringLiteral("tavo_showgb.php?name=Alice"), {{"author", "Dave"}, {"text", "Hallo"}}, true)
                 .status,
             303);
    const QString check =
        QStringLiteral("tavo_gbcheck.php?name0=Alice&name1=Spieler2&name2=Spieler3&name3=Spieler4");
    QCOMPARE(Get(check).status, 403);
    ListLoopback();
    QCOMPARE(Get(check).body, QByteArray("1000")); // the refused question marked nothing
}

// Author and text both go through the escaping, in element content as well as quotes. A line feed
// becomes a break only after that, so the page's own break tag is not escaped while one typed by a
// visitor would be.
void TestWebService::guestbookPageEscapesMarkup() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const QString author = QStringLiteral("<script>alert(1)</script>");
    const QString text = QStringLiteral("<b>fett</b> & \"zitiert\" 'einfach'\nzweite Zeile");
    QCOMPARE(
        Post(QStringLiteral("tavo_showgb.php?name=Alice"), {{"author", author}, {"text", text}}, true).status,
        303);
    const Answer page = Get(QStringLiteral("tavo_showgb.php?name=Alice"), true);
    QCOMPARE(page.status, 200);
    QVERIFY(!page.body.contains("<script"));
    QVERIFY(!page.body.contains("<b>"));
    QVERIFY(page.body.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    QVERIFY(page.body.contains(
        "&lt;b&gt;fett&lt;/b&gt; &amp; &quot;zitiert&quot; &#39;einfach&#39;<br>zweite Zeile"));
    QVERIFY(page.body.contains("method=\"post\""));
}

// "shown" is what the page has to contain byte for byte. A typed "&amp;" is shown as typed, so its
// ampersand is escaped exactly once and gives "&amp;amp;". CR LF must give one break, while two
// line feeds in a row give two.
void TestWebService::guestbookPageRendersText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("CR LF is one break") << "eins\r\nzwei" << QByteArray("eins<br>zwei");
    QTest::newRow("LF") << "eins\nzwei\n\ndrei" << QByteArray("eins<br>zwei<br><br>drei");
    QTest::newRow("entity escaped once") << "&amp; &lt;" << QByteArray("&amp;amp; &amp;lt;");
    QTest::newRow("markup at both ends") << "<i>x</i>" << QByteArray("&lt;i&gt;x&lt;/i&gt;");
    QTest::newRow("umlauts stay") << QString::fromUtf8("Grüße") << QString::fromUtf8("Grüße").toUtf8();
}

void TestWebService::guestbookPageRendersText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, shown);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    QCOMPARE(
        Post(QStringLiteral("tavo_showgb.php?name=Alice"), {{"author", "Dave"}, {"text", text}}, true).status,
        303);
    const Answer page = Get(QStringLiteral("tavo_showgb.php?name=Alice"), true);
    // The surrounding tags are part of the search, so extra blanks or breaks at either end of the
    // text would be found.
    QVERIFY2(page.body.contains("<div>" + shown + "</div>"), page.body.constData());
}

// A page once shown is shown again until somebody signs; then the new entry is on top.
void TestWebService::guestbookPageFollowsSignatures() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    Register(QStringLiteral("Bob"), QStringLiteral("secret1"));
    const QString alice = QStringLiteral("tavo_showgb.php?name=Alice");
    const QString bob = QStringLiteral("tavo_showgb.php?name=Bob");
    // Both pages are shown before anybody signs. If the service keeps finished pages, Alice's must
    // be renewed with each signature and Bob's must stay as it was.
    QVERIFY(Get(alice, true).body.contains("Noch keine Eintr"));
    QVERIFY(Get(bob, true).body.contains("Noch keine Eintr"));
    // Each Post also fetches the page for its form token, so the page is shown once more between
    // the first and the second entry.
    QCOMPARE(Post(alice, {{"author", "Dave"}, {"text", "erster"}}, true).status, 303);
    QCOMPARE(Post(alice, {{"author", "Eve"}, {"text", "zweiter"}}, true).status, 303);
    const QByteArray page = Get(alice, true).body;
    QVERIFY(!page.contains("Noch keine Eintr"));
    QVERIFY(page.indexOf("zweiter") >= 0 && page.indexOf("zweiter") < page.indexOf("erster"));
    // The page is the same over HTTPS down to the last byte, the form's token included. The last
    // check shows that a name in other case has no book.
    QCOMPARE(Get(alice, false).body, page);
    QVERIFY(Get(bob, true).body.contains("Noch keine Eintr"));
    QCOMPARE(Get(QStringLiteral("tavo_showgb.php?name=alice"), true).status, 404);
}

// Statuses to expect: 303 for an accepted form, 400 when the token is missing, 403 when it is
// there but does not fit the form. A request from another site gets 403 even with a valid token.
void TestWebService::formsNeedTheirPagesToken_data() {
    QTest::addColumn<QString>("token");     // "page": the one Alice's page gives
    QTest::addColumn<QByteArray>("origin"); // "self": the service's own
    QTest::addColumn<int>("status");
    QTest::newRow("token of the page") << "page" << QByteArray() << 303;
    QTest::newRow("posted from the page's own site") << "page" << QByteArray("self") << 303;
    QTest::newRow("posted from another site") << "page" << QByteArray("http://elsewhere.example") << 403;
    QTest::newRow("no token") << "" << QByteArray() << 400;
    QTest::newRow("forged token") << "6763a1f0.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" << QByteArray()
                                  << 403;
    QTest::newRow("token of another book") << "bob" << QByteArray() << 403;
    QTest::newRow("token of the registration form") << "register" << QByteArray() << 403;
    QTest::newRow("token with its time changed") << "retimed" << QByteArray() << 403;
}

void TestWebService::formsNeedTheirPagesToken() {
    QFETCH(QString, token);
    QFETCH(QByteArray, origin);
    QFETCH(int, status);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    // Bob needs an account, since the row "bob" takes its token from his book's page.
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    static const QRegularExpression tokenField(QStringLiteral("name=\"form_token\" value=\"([^\"]*)\""));
    // Fetches a page and returns the token in its form. Nothing else about a token is assumed
    // here, except that "retimed" expects a dot in it.
    const auto tokenOf = [&](const QString& page, bool plain) {
        return tokenField.match(QString::fromUtf8(Get(page, plain).body)).captured(1);
    };
    const QString alice = QStringLiteral("tavo_showgb.php?name=Alice");
    QList<QPair<QString, QString>> form = {{"author", "Dave"}, {"text", "Hallo"}};
    if (token == QLatin1String("page"))
        form.append({"form_token", tokenOf(alice, true)});
    else if (token == QLatin1String("bob"))
        form.append({"form_token", tokenOf(QStringLiteral("tavo_showgb.php?name=Bob"), true)});
    else if (token == QLatin1String("register"))
        form.append({"form_token", tokenOf(QStringLiteral("register"), false)});
    else if (token == QLatin1String("retimed")) {
        // A genuine token of the right page whose number is changed by one. The part before the
        // dot is hexadecimal: "6763a1f0" would become "6763a1ef". The rest stays, so the service
        // has to notice that the two parts no longer belong together.
        QString own = tokenOf(alice, true);
        const qsizetype dot = own.indexOf(QLatin1Char('.'));
        own.replace(0, dot, QString::number(own.left(dot).toLongLong(nullptr, 16) - 1, 16));
        form.append({"form_token", own});
    } else if (!token.isEmpty())
        form.append({"form_token", token});
    else
        m_postWithoutToken = true;
    // A browser names the page's scheme, host and port as the origin of a post. The service's
    // plain port is chosen by the system, so "self" is filled in only here.
    QList<QPair<QByteArray, QByteArray>> headers;
    if (origin == "self")
        headers.append({"Origin", "http://127.0.0.1:" + QByteArray::number(m_service->HttpPort())});
    else if (!origin.isEmpty())
        headers.append({"Origin", origin});
    const Answer answer = Post(alice, form, true, headers);
    QCOMPARE(answer.status, status);
    // Reads the book afterwards, because a refused form must not leave an entry either.
    QCOMPARE(Get(alice, true).body.contains("Hallo"), status == 303);
}

// No script runs, the one style block is allowed by its digest, and no other site frames the pages.
void TestWebService::pagesForbidScriptsAndFrames() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    // One page of each kind: the guestbook over plain HTTP and the registration over HTTPS.
    for (const auto& [page, plain] :
         {std::pair{"tavo_showgb.php?name=Alice", true}, std::pair{"register", false}}) {
        const Answer answer = Get(QLatin1String(page), plain);
        QCOMPARE(answer.status, 200);
        const QByteArray policy = answer.headers.value("content-security-policy");
        // 7 is the length of "<style>", so the text begins right behind the tag. Browsers compute
        // the digest over exactly the characters between the tags, so a single added blank would
        // make them ignore the styles.
        const qsizetype from = answer.body.indexOf("<style>") + 7;
        const QByteArray style = answer.body.mid(from, answer.body.indexOf("</style>") - from);
        const QByteArray digest = QCryptographicHash::hash(style, QCryptographicHash::Sha256).toBase64();
        QVERIFY2(policy.contains("default-src 'none'"), policy.constData());
        QVERIFY2(policy.contains("style-src 'sha256-" + digest + "'"), policy.constData());
        QVERIFY(policy.contains("frame-ancestors 'none'"));
        QVERIFY(!policy.contains("unsafe-inline"));
        QVERIFY(!answer.body.contains("<script"));
        // The policy allows the one block by its digest and nothing else, so a style attribute
        // would have no effect. The pages must do without such attributes.
        QVERIFY(!answer.body.contains("style=\""));
        QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));
        QCOMPARE(answer.headers.value("referrer-policy"), QByteArray("same-origin"));
    }
}

// kAuthorMax and kEntryMax are still allowed, one character more is not. An author of blanks
// counts as none. In the last row the escape \x01 ends before "l", which is no hexadecimal digit,
// so one control character stands in the word.
void TestWebService::guestbookSignLimits_data() {
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stored");
    QTest::newRow("longest") << QStringLiteral("a").repeated(kAuthorMax)
                             << QStringLiteral("b").repeated(kEntryMax) << true;
    QTest::newRow("author too long") << QStringLiteral("a").repeated(kAuthorMax + 1) << "Hallo" << false;
    QTest::newRow("text too long") << "Dave" << QStringLiteral("b").repeated(kEntryMax + 1) << false;
    QTest::newRow("no author") << "  "
                               << "Hallo" << false;
    QTest::newRow("no text") << "Dave"
                             << "" << false;
    QTest::newRow("control character") << "Dave" << QStringLiteral("Hal\x01lo") << false;
}

void TestWebService::guestbookSignLimits() {
    QFETCH(QString, author);
    QFETCH(QString, text);
    QFETCH(bool, stored);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const Answer answer =
        Post(QStringLiteral("tavo_showgb.php?name=Alice"), {{"author", author}, {"text", text}}, true);
    QCOMPARE(answer.status, stored ? 303 : 400);
    // Looks into the table itself, as a refused entry that was stored but not shown would escape a
    // look at the page.
    const QStringList rows = Snapshot();
    const bool hasEntry = std::any_of(rows.cbegin(), rows.cend(), [](const QString& row) {
        return row.startsWith(QLatin1String("guestbook|"));
    });
    QCOMPARE(hasEntry, stored);
}

// The page for an unknown name has no form, so Post sends no token. The answer is still 404 and
// not the 400 for a missing token, so the player is looked up first. The empty snapshot shows that
// nothing was created on the way.
void TestWebService::guestbookPageOfUnknownPlayer() {
    Start();
    QCOMPARE(Get(QStringLiteral("tavo_showgb.php?name=Nobody"), true).status, 404);
    QCOMPARE(
        Post(QStringLiteral("tavo_showgb.php?name=Nobody"), {{"author", "a"}, {"text", "b"}}, true).status,
        404);
    QVERIFY(Snapshot().isEmpty());
}

// Logins, listings and the registration are not reachable without encryption, and they answer like
// unknown paths. The guestbook alone is open to plain HTTP.
void TestWebService::plainHttpServesOnlyTheGuestbook() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    QCOMPARE(Get(QStringLiteral("tavo_showgb.php?name=Alice"), true).status, 200);
    for (const char* path :
         {"version.php", "authuser.php?name=Alice&pass=secret1", "tavo_server.php?action=show", "register"})
        QCOMPARE(Get(QLatin1String(path), true).status, 404);
}

void TestWebService::version() {
    Start();
    const Answer answer = Get(QStringLiteral("version.php"));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray(service::kVersionToken.data()));
}

// The configured token replaces the built-in one completely, and the answer has nothing around it.
void TestWebService::configuredVersion() {
    Start(nullptr, QStringLiteral("TAVO099 #0002"));
    QCOMPARE(Get(QStringLiteral("version.php")).body, QByteArray("TAVO099 #0002"));
}

void TestWebService::badRequestsChangeNothing_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("status");
    const QString pass = CheckValue(0);
    const QString huge = QStringLiteral("x").repeated(3000);
    QTest::newRow("login without password") << "authuser.php?name=Alice" << 400;
    QTest::newRow("login with a repeated key") << "authuser.php?name=Alice&name=Bob&pass=secret1" << 400;
    QTest::newRow("login with an unknown key") << "authuser.php?name=Alice&pass=secret1&x=1" << 400;
    QTest::newRow("login with a sign in the name") << "authuser.php?name=Al%27ice&pass=secret1" << 400;
    QTest::newRow("oversized login") << "authuser.php?name=Alice&pass=" + huge << 414;
    QTest::newRow("unknown action") << "tavo_server.php?action=drop" << 400;
    QTest::newRow("insert without name") << "tavo_server.php?action=insert&ip=127.0.0.1&pass=" + pass << 400;
    QTest::newRow("insert with a short name")
        << "tavo_server.php?action=insert&ip=127.0.0.1&name=abc&pass=" + pass << 400;
    QTest::newRow("insert with a dash in the name")
        << "tavo_server.php?action=insert&ip=127.0.0.1&name=a-b_c&pass=" + pass << 400;
    QTest::newRow("insert with a bad address")
        << "tavo_server.php?action=insert&ip=127.0.0.01&name=Server&pass=" + pass << 400;
    QTest::newRow("oversized insert")
        << "tavo_server.php?action=insert&ip=127.0.0.1&name=Server&pass=" + pass + "&pad=" + huge << 414;
    QTest::newRow("points with a bad address")
        << "tavo_points.php?name=Alice&count=2&ip=1.2.3&pass=" + pass << 400;
    QTest::newRow("guestbook check without name3") << "tavo_gbcheck.php?name0=a&name1=b&name2=c" << 400;
    QTest::newRow("version with a query") << "version.php?x=1" << 400;
    QTest::newRow("unknown script") << "admin.php" << 404;
    QTest::newRow("guestbook page without name") << "tavo_showgb.php" << 400;
}

void TestWebService::badRequestsChangeNothing() {
    QFETCH(QString, request);
    QFETCH(int, status);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    // Player and listing exist, so a request is refused for its own mistake and not for a missing
    // account or server.
    ListLoopback();
    const QStringList before = Snapshot();
    const Answer answer = Get(request);
    QCOMPARE(answer.status, status);
    // Answers in other cases begin with these characters: "0" for done, "1" for a refused report,
    // "3" for an empty list, and "T" as in the version token "TAVO099 #0002". An error text must
    // not be mistaken for one of them.
    QVERIFY(!answer.body.startsWith('0') && !answer.body.startsWith('1') && !answer.body.startsWith('3') &&
            !answer.body.startsWith('T'));
    QCOMPARE(Snapshot(), before);
}

// Needs just the class declaration above, so it can stand before the remaining cases. It starts
// the tests with a QCoreApplication, without any window system. The moc file at the end of the
// source supplies the meta-object code of the class declared in it.
QTEST_GUILESS_MAIN(TestWebService)
// Each request is answered and its connection closed as soon as its head shows it is too big: the body,
// which never comes here, is not waited for.
void TestWebService::oversizedRequestsRefusedAtOnce_data() {
    // No row ever sends the rest of what it announces. The request line in "endless request line"
    // has no end at all, so the service must give up on its length alone. Sizes get 413, 431 or
    // 414 depending on the part that is too big, a transfer coding 501, and two differing lengths
    // 400.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    const QByteArray page = "/tavo_showgb.php?name=Alice";
    QTest::newRow("declared body of 100 MB")
        << "POST " + page + " HTTP/1.1\r\nHost: a\r\nContent-Length: 104857600\r\n\r\n"
        << QByteArray("413");
    QTest::newRow("body one byte over")
        << "POST " + page +
               " HTTP/1.1\r\nHost: a\r\nContent-Length: " + QByteArray::number(kMaxFormBytes + 1) + "\r\n\r\n"
        << QByteArray("413");
    QTest::newRow("a header of 10 KB")
        << "GET " + page + " HTTP/1.1\r\nHost: a\r\nX-Filler: " + QByteArray(10240, 'x') + "\r\n\r\n"
        << QByteArray("431");
    QTest::newRow("endless request line") << "GET /" + QByteArray(10240, 'x') << QByteArray("414");
    QTest::newRow("chunked body") << "POST " + page +
                                         " HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n"
                                  << QByteArray("501");
    QTest::newRow("two lengths")
        << "POST " + page + " HTTP/1.1\r\nHost: a\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n"
        << QByteArray("400");
}

void TestWebService::oversizedRequestsRefusedAtOnce() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const auto socket = Open(m_service->HttpPort());
    QByteArray answer;
    connect(socket.get(), &QTcpSocket::readyRead, [&] { answer += socket->readAll(); });
    // No row asks for the connection to be closed, so the end of the connection that is awaited
    // next is the service's own decision.
    socket->write(request);
    QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, kWaitMs);
    // Takes what may have come together with the close and was not yet read by the lambda.
    answer += socket->readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 " + status + ' '), answer.left(80).constData());
    QVERIFY(Snapshot().filter(QStringLiteral("guestbook|")).isEmpty());
}

// What one write of raw bytes gets: the statuses in order, and whether the service then closes.
void TestWebService::requestFraming_data() {
    // Two kinds of refusal show in these rows. If the head itself is malformed, the service
    // answers and closes, since it cannot tell where the next request starts. If the head is sound
    // but the request is refused, such as a wrong method or form, the connection stays open.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<bool>("closed");
    const QByteArray get = "GET /tavo_showgb.php?name=Alice ";
    QTest::newRow("two requests in one write")
        << get + "HTTP/1.1\r\nHost: a\r\n\r\n" + get + "HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"
        << QList<int>{200, 200} << true;
    QTest::newRow("kept open by default") << get + "HTTP/1.1\r\nHost: a\r\n\r\n" << QList<int>{200} << false;
    QTest::newRow("HTTP/1.0 closes") << get + "HTTP/1.0\r\n\r\n" << QList<int>{200} << true;
    QTest::newRow("HTTP/1.0 asking to stay") << get + "HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"
                                             << QList<int>{200} << false;
    QTest::newRow("empty lines before")
        << "\r\n\r\n" + get + "HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"
        << QList<int>{200} << true;
    QTest::newRow("lines ended by LF alone") << get + "HTTP/1.1\nHost: a\nConnection: close\r\n\r\n"
                                             << QList<int>{200} << true;
    // "ab=cd" is five bytes long, as Content-Length says, so the next request starts directly
    // behind it. The form itself is refused with 400, yet the GET after it is answered: the body
    // was consumed exactly.
    QTest::newRow("body in the same write, then the next request")
        << "POST /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nab=cd" + get +
               "HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"
        << QList<int>{400, 200} << true;
    QTest::newRow("other method") << QByteArray(
                                         "HEAD /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\n\r\n")
                                  << QList<int>{405} << false;
    QTest::newRow("folded header") << get + "HTTP/1.1\r\nHost: a\r\n b\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("header without name") << get + "HTTP/1.1\r\n: a\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("length not a number")
        << QByteArray("POST /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nContent-Length: 1x\r\n\r\n")
        << QList<int>{400} << true;
    QTest::newRow("no version") << get + "\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("version 2") << get + "HTTP/2.0\r\n\r\n" << QList<int>{505} << true;
    // Refused although "//a/..." further down is accepted: a target has to start with a slash.
    QTest::newRow("absolute address")
        << QByteArray("GET http://a/tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\n\r\n")
        << QList<int>{400} << true;
    QTest::newRow("head ended by LF alone") << get + "HTTP/1.1\nHost: a\nConnection: close\n\n"
                                            << QList<int>{200} << true;
    QTest::newRow("LF, then CR LF") << get + "HTTP/1.1\r\nHost: a\n\r\n" << QList<int>{200} << false;
    QTest::newRow("HTTP/1.1 without host") << get + "HTTP/1.1\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("empty host") << get + "HTTP/1.1\r\nHost:\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("two hosts") << get + "HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("host with a blank") << get + "HTTP/1.1\r\nHost: a b\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("host with a port") << get + "HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n\r\n"
                                      << QList<int>{200} << false;
    // A CR without LF neither ends a line nor belongs in a value, so "Host: c" behind it is not
    // taken for another header.
    QTest::newRow("bare CR in a value") << get + "HTTP/1.1\r\nHost: a\r\nX-Note: b\rHost: c\r\n\r\n"
                                        << QList<int>{400} << true;
    // The length is given because the NUL would otherwise end the string: 10 bytes for the version
    // line, 9 for Host, 11 for the note and 4 for the two line ends make 34.
    QTest::newRow("NUL in a value") << get + QByteArray("HTTP/1.1\r\nHost: a\r\nX-Note: b\0c\r\n\r\n", 34)
                                    << QList<int>{400} << true;
    QTest::newRow("tab in a value") << get + "HTTP/1.1\r\nHost: a\r\nX-Note: b\tc\r\n\r\n"
                                    << QList<int>{200} << false;
    QTest::newRow("two blanks in the request line")
        << QByteArray("GET  /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\n\r\n") << QList<int>{400}
        << true;
    QTest::newRow("blank after the version") << get + "HTTP/1.1 \r\nHost: a\r\nConnection: close\r\n\r\n"
                                             << QList<int>{200} << true;
    QTest::newRow("tab between the parts")
        << QByteArray("GET\t/tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\n\r\n") << QList<int>{400}
        << true;
    QTest::newRow("four parts") << get + "HTTP/1.1 x\r\nHost: a\r\n\r\n" << QList<int>{400} << true;
    QTest::newRow("lower-case version") << get + "http/1.1\r\nHost: a\r\n\r\n" << QList<int>{505} << true;
    // Both the version and a header are wrong here. The version is judged first, as a head of
    // another version need not follow these rules.
    QTest::newRow("bad version before a bad header") << get + "HTTP/3\r\n: a\r\n\r\n"
                                                     << QList<int>{505} << true;
    QTest::newRow("host in other case, twice") << get + "HTTP/1.1\r\nHost: a\r\nHOST: a\r\n\r\n"
                                               << QList<int>{400} << true;
    // Both lengths are 0, and the request is refused all the same: a repeated Content-Length is
    // not accepted even if the values agree.
    QTest::newRow("length in other case, twice")
        << QByteArray("POST /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\ncontent-length: 0\r\n"
                      "Content-LENGTH: 0\r\n\r\n")
        << QList<int>{400} << true;
    QTest::newRow("length with blanks around")
        << "POST /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nContent-Length:  5 \r\n\r\nab=cd" + get +
               "HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"
        << QList<int>{400, 200} << true;
    QTest::newRow("close among other tokens") << get + "HTTP/1.1\r\nHost: a\r\nConnection: x, CLOSE \r\n\r\n"
                                              << QList<int>{200} << true;
    QTest::newRow("keep-alive among other tokens") << get + "HTTP/1.0\r\nConnection: x,Keep-Alive\r\n\r\n"
                                                   << QList<int>{200} << false;
    QTest::newRow("close in a repeated header")
        << get + "HTTP/1.1\r\nHost: a\r\nConnection: x\r\nConnection: close\r\n\r\n"
        << QList<int>{200} << true;
    QTest::newRow("transfer coding in other case")
        << QByteArray("POST /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nTRANSFER-encoding: x\r\n\r\n")
        << QList<int>{501} << true;
    QTest::newRow("blank before the colon") << get + "HTTP/1.1\r\nHost : a\r\n\r\n"
                                            << QList<int>{400} << true;
    // These last rows show how a target is reduced: the fragment is dropped, "%73" in the path is
    // decoded to "s", and the host behind "//" is ignored. All three end at Alice's book.
    QTest::newRow("fragment in the target")
        << QByteArray("GET /tavo_showgb.php?name=Alice#x HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
        << QList<int>{200} << true;
    QTest::newRow("encoded path")
        << QByteArray("GET /tavo_%73howgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nConnection: "
                      "close\r\n\r\n")
        << QList<int>{200} << true;
    QTest::newRow("authority in the target")
        << QByteArray("GET //a/tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
        << QList<int>{200} << true;
}

void TestWebService::requestFraming() {
    QFETCH(QByteArray, request);
    QFETCH(QList<int>, statuses);
    QFETCH(bool, closed);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const auto socket = Open(m_service->HttpPort());
    QByteArray answer;
    connect(socket.get(), &QTcpSocket::readyRead, [&] { answer += socket->readAll(); });
    // Waits for the connection, so that the bytes leave in one write and are not split up while
    // connecting.
    QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, kWaitMs);
    socket->write(request);
    // Matches a status line at the very start or after a line feed. A second answer follows the
    // body of the first without a gap, so it is found only because that body ends in a line feed.
    static const QRegularExpression statusLine(QStringLiteral("(?:^|\n)HTTP/1\\.1 (\\d{3}) "));
    const auto seen = [&] {
        QList<int> found;
        auto it = statusLine.globalMatch(QString::fromLatin1(answer));
        while (it.hasNext())
            found.append(it.next().captured(1).toInt());
        return found;
    };
    // If the service is to close, that is awaited first. The statuses are then compared when
    // nothing more can arrive.
    if (closed)
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(seen(), statuses, kWaitMs);
    if (!closed) {
        // Still open: the next request on the same connection is answered too.
        const qsizetype before = answer.size();
        // Answered only if the earlier request was consumed completely: a leftover byte would
        // spoil this request line.
        socket->write("GET /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(answer.mid(before).contains("HTTP/1.1 200 "), kWaitMs);
    }
}

namespace {

// The answers to `requests`, written at once to a server on `port` that closes after the last: each
// status with its body.
QList<QPair<int, QByteArray>> Exchange(quint16 port, const QByteArray& requests) {
    // Returns when the server has closed the connection, so the last of the requests must ask for
    // that. Used with servers that a case sets up itself, without the service around them.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray got;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { got += socket.readAll(); });
    socket.write(requests);
    // The macro returns without a value when it fails, which does not compile in a function
    // returning a list. The lambda takes that return; the failure is recorded all the same, and
    // the function goes on with what has arrived.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, kWaitMs); }();
    got += socket.readAll();
    QList<QPair<int, QByteArray>> answers;
    while (!got.isEmpty()) {
        const qsizetype end = got.indexOf("\r\n\r\n");
        // Stops at anything that is not a complete answer. The list is then shorter than expected,
        // which callers notice by its size.
        if (end < 0 || !got.startsWith("HTTP/1.1 "))
            break;
        static const QRegularExpression length(QStringLiteral("\r\nContent-Length: (\\d+)\r"));
        // The head is cut two characters late, so that its last line keeps the CR that the pattern
        // wants behind the number. Without that, a Content-Length in last place would be missed.
        const auto match = length.match(QString::fromLatin1(got.left(end + 2)));
        const qsizetype size = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        answers.append({got.mid(9, 3).toInt(), got.mid(end + 4, size)});
        got.remove(0, end + 4 + size);
    }
    return answers;
}

// What a handler makes of a request's target: path, query, the fields a and b, and the first a.
QByteArray TargetAsSeen(const CHttpRequest& request) {
    // ParseQuery is told the two keys that the request must have. It gives nothing when one is
    // missing, repeated or unknown, which shows up as "refused" in the answer.
    const auto fields = ParseQuery(request, {QStringLiteral("a"), QStringLiteral("b")});
    const QString parsed =
        fields ? fields->value(QStringLiteral("a")) + u'|' + fields->value(QStringLiteral("b"))
               : QStringLiteral("refused");
    return (request.path() + u'\n' + QString::fromLatin1(request.query()) + u'\n' + parsed + u'\n' +
            QueryValue(request, QStringLiteral("a")))
        .toUtf8();
}

// The same as QUrl and QUrlQuery read it; empty for a target QUrl refuses.
QByteArray TargetAsQtReadsIt(const QByteArray& target) {
    // The yardstick for TargetAsSeen: the same four lines, made with Qt's classes alone. A valid
    // target gives at least the line feeds between the parts, so the empty result stands clearly
    // for a refused one.
    const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    QString parsed;
    QHash<QString, QString> fields;
    bool refused = false;
    for (const auto& [key, value] : QUrlQuery(url.query(QUrl::FullyEncoded)).queryItems(QUrl::FullyDecoded)) {
        // Rebuilds the rule of ParseQuery: only a and b are allowed, and neither twice. The check
        // has to come before the insertion, which would replace the earlier value and hide the
        // repetition.
        refused = refused || (key != u'a' && key != u'b') || fields.contains(key);
        fields.insert(key, value);
    }
    // Catches a missing key. Two entries can only be a and b, since anything else was already
    // refused.
    refused = refused || fields.size() != 2;
    parsed = refused ? QStringLiteral("refused")
                     : fields.value(QStringLiteral("a")) + u'|' + fields.value(QStringLiteral("b"));
    return (url.path() + u'\n' + url.query(QUrl::FullyEncoded) + u'\n' + parsed + u'\n' +
            QUrlQuery(url).queryItemValue(QStringLiteral("a")))
        .toUtf8();
}

} // namespace

// Targets plain and encoded, odd and random: the handler sees each as QUrl and QUrlQuery read it,
// and a target QUrl refuses is refused.
void TestWebService::targetsReadAsQtReadsThem_data() {
    QTest::addColumn<QByteArrayList>("targets");
    // Covers repeated and empty fields, "=" within values, plus signs, encoded and broken escapes,
    // characters that need encoding but come bare, and bytes above ASCII. For each, what Qt makes
    // of it is the expected result, so no outcome is written down here.
    const QByteArrayList odd = {"/",
                                "/a",
                                "/a/../b",
                                "/./x",
                                "/a?",
                                "/a?b?c",
                                "/x?a=1&b=2",
                                "/x?b=2&a=1",
                                "/x?a=1&a=2&b=3",
                                "/x?a=1&&b=2",
                                "/x?&a=1&b=2",
                                "/x?a=1&b=2&",
                                "/x?a&b",
                                "/x?a=&b=",
                                "/x?a==&b=c=d",
                                "/x?=1&a=1&b=2",
                                "/x?a=1+2&b=3",
                                "/x?a='!$*()',;:@/?&b=~._-",
                                "/:a?a=1&b=2",
                                "/a:b@c",
                                "/x?a=%41&b=%2f",
                                "/%7e?a=%7E&b=1",
                                "/x?a=%C3%A4&b=%e4",
                                "/x?a=%zz&b=1",
                                "/x?a=%&b=1",
                                "/x?a=1#f&b=2",
                                "/a b?a=1&b=2",
                                "/x?a=[1]&b=2",
                                "/x?a=\"1\"&b=2",
                                "/x?a=1\\&b=2",
                                "/x?a={}&b=|^`",
                                "//host/x?a=1&b=2",
                                "/\xc3\xa4?a=\xc3\xa4&b=1",
                                "/x?a=%00&b=1",
                                "/x?a=1&b=2%26a=3"};
    // One row for each, tagged with the target itself, so a failure names it directly.
    for (const QByteArray& target : odd)
        QTest::newRow(target.constData()) << QByteArrayList{target};
    // Random targets of the characters a URL carries as they are, with some escapes among them.
    QRandomGenerator random(24);
    // The characters are drawn one at a time, so a percent sign is often followed by something
    // that is no valid escape. "=" and "&" stand in the list more than once to make fields more
    // frequent. The generator above has a constant seed, so each run tests the same targets.
    static constexpr char kCharacters[] = "ab=&=&1-._~!$'()*+,;:@/?%2F%41";
    QByteArrayList targets;
    for (int i = 0; i < 400; ++i) {
        QByteArray target = "/";
        // Adds 0 to 13 characters after the slash. The subtraction leaves out the NUL at the end
        // of the array.
        for (int n = random.bounded(14); n > 0; --n)
            target += kCharacters[random.bounded(int(sizeof kCharacters - 1))];
        targets.append(target);
    }
    QTest::newRow("random") << targets;
}

void TestWebService::targetsReadAsQtReadsThem() {
    QFETCH(QByteArrayList, targets);
    HttpLimits limits;
    limits.requestMs = kWaitMs;
    // Tests the HTTP layer alone: the handler writes back what it sees of the request. The null
    // pointer in place of a TLS context makes the server speak plain HTTP.
    CHttpServer server(
        limits,
        [](const CHttpRequest& request, CHttpResponder responder) {
            responder.Write(Status::Ok, {{"Content-Type", "text/plain"}}, TargetAsSeen(request));
        },
        nullptr);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // A refused target ends its connection: each goes on one of its own.
    for (const QByteArray& target : targets) {
        // Each exchange must bring exactly one answer, whether the target is accepted or refused.
        const auto answers = Exchange(server.serverPort(),
                                      "GET " + target + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        QVERIFY2(answers.size() == 1, target.constData());
        const QByteArray expected = TargetAsQtReadsIt(target);
        // Qt refuses this target, so the server has to answer 400 and there is no text to compare.
        if (expected.isEmpty()) {
            QVERIFY2(answers[0].first == 400, target.constData());
            continue;
        }
        QVERIFY2(answers[0].first == 200, target.constData());
        QCOMPARE(answers[0].second, expected);
    }
}

// Header lines in odd forms: the values a handler sees.
void TestWebService::headersAsTheHandlerSeesThem_data() {
    QTest::addColumn<QByteArray>("headers");
    // The four values are joined by bars, and a missing header gives an empty one. Blanks and tabs
    // around a value are cut off, those inside stay. Repeated headers are joined by a comma and a
    // blank in the order they came, so an empty first value leaves ", 2".
    QTest::addColumn<QByteArray>("seen"); // host, x-a, x-b, connection
    QTest::newRow("plain") << QByteArray("Host: h\r\nX-A: 1\r\n") << QByteArray("h|1||");
    QTest::newRow("names in any case")
        << QByteArray("hOST: h\r\nx-a: 1\r\nX-B: 2\r\n") << QByteArray("h|1|2|");
    QTest::newRow("blanks and tabs around values")
        << QByteArray("Host:h\r\nX-A: \t 1 2 \t\r\nX-B:\t\r\n") << QByteArray("h|1 2||");
    QTest::newRow("repeated, joined")
        << QByteArray("Host: h\r\nX-A: 1\r\nx-a: 2\r\nX-B: 3\r\nX-A:  4 \r\n") << QByteArray("h|1, 2, 4|3|");
    QTest::newRow("empty, then repeated")
        << QByteArray("Host: h\r\nX-A:\r\nX-A: 2\r\n") << QByteArray("h|, 2||");
    QTest::newRow("colon in a value")
        << QByteArray("Host: h:80\r\nX-A: a: b\r\n") << QByteArray("h:80|a: b||");
    QTest::newRow("lines ended by LF alone") << QByteArray("Host: h\nX-A: 1\nConnection: keep-alive, Close\n")
                                             << QByteArray("h|1||keep-alive, Close");
    QTest::newRow("bytes above ASCII")
        << QByteArray("Host: h\r\nX-A: \xe4\xf6\r\n") << QByteArray("h|\xe4\xf6||");
}

void TestWebService::headersAsTheHandlerSeesThem() {
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, seen);
    HttpLimits limits;
    limits.requestMs = kWaitMs;
    CHttpServer server(
        limits,
        [](const CHttpRequest& request, CHttpResponder responder) {
            responder.Write(Status::Ok, {{"Content-Type", "text/plain"}},
                            request.header("host") + '|' + request.header("x-a") + '|' +
                                request.header("x-b") + '|' + request.header("connection"));
        },
        nullptr);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // The last request closes; the first is answered as it stands.
    const auto answers =
        Exchange(server.serverPort(), "GET /x HTTP/1.1\r\n" + headers +
                                          "\r\nGET /x HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    QVERIFY(!answers.isEmpty());
    QCOMPARE(answers[0].first, 200);
    QCOMPARE(answers[0].second, seen);
}

void TestWebService::answersCarryDateAndAllow_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("allow"); // empty: no Allow header
    // The date has to be there on each kind of answer, errors included. Allow belongs to 405 alone
    // and lists what the path takes: scripts GET, the guestbook page also POST.
    QTest::newRow("answer") << "version.php" << false << QByteArray("GET") << 200 << QByteArray();
    QTest::newRow("unknown script") << "nothing.php" << false << QByteArray("GET") << 404 << QByteArray();
    QTest::newRow("refused query") << "authuser.php?name=Alice" << false << QByteArray("GET") << 400
                                   << QByteArray();
    QTest::newRow("script, other method")
        << "version.php" << false << QByteArray("PUT") << 405 << QByteArray("GET");
    QTest::newRow("page, other method")
        << "tavo_showgb.php?name=Alice" << true << QByteArray("DELETE") << 405 << QByteArray("GET, POST");
}

void TestWebService::answersCarryDateAndAllow() {
    QFETCH(QString, path);
    QFETCH(bool, plain);
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, allow);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const QString base = plain ? QStringLiteral("http://127.0.0.1:%1/").arg(m_service->HttpPort())
                               : QStringLiteral("https://127.0.0.1:%1/").arg(m_service->HttpsPort());
    const Answer answer =
        Send(m_net->sendCustomRequest(MakeRequest(QUrl(base + path, QUrl::StrictMode), m_pki.ca), method));
    QCOMPARE(answer.status, status);
    // For a missing header value() gives an empty array, which equals the empty column.
    QCOMPARE(answer.headers.value("allow"), allow);
    const QByteArray date = answer.headers.value("date");
    // The format of HTTP dates has English names, two-digit days and GMT at the end, whatever the
    // locale of the machine.
    static const QRegularExpression fixdate(QStringLiteral(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "\\d{4} \\d\\d:\\d\\d:\\d\\d GMT$"));
    QVERIFY2(fixdate.match(QString::fromLatin1(date)).hasMatch(), date.constData());
    // The last four characters, " GMT", are cut off before parsing, and the C locale supplies the
    // English names of days and months.
    QDateTime sent = QLocale::c().toDateTime(QString::fromLatin1(date.chopped(4)),
                                             QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    // The parsed time counts as local at first. This changes its meaning to UTC and keeps the
    // digits, so the comparison below holds in any time zone.
    sent.setTimeSpec(Qt::UTC);
    QVERIFY(sent.isValid());
    // Ten minutes either way leave room for a slow run, yet an hour's shift from a wrong time zone
    // would be found.
    QVERIFY(qAbs(sent.secsTo(QDateTime::currentDateTimeUtc())) < 600);
}

// Peers that pipeline requests and take no answer get only a few answered before the service stops
// reading them, and are closed at the time limit; a peer that holds nothing is answered meanwhile.
void TestWebService::pipelinedAnswersWaitForTheReader_data() {
    QTest::addColumn<int>("peers");
    QTest::addColumn<qint64>("perConnection");
    QTest::addColumn<qint64>("inAll");
    // In each of the first two rows one bound is 16 KiB and the other 64 MiB, so it is clear which
    // of them stops the reading. The bound over all connections is tried with four peers, that of
    // one connection with a single one.
    QTest::newRow("bound of one connection") << 1 << qint64(16 * 1024) << qint64(64 << 20);
    QTest::newRow("bound of all connections") << 4 << qint64(64 << 20) << qint64(16 * 1024);
    // Bounds far beyond the kernel's buffer: its being full stops the reading.
    QTest::newRow("full kernel") << 2 << qint64(64 << 20) << qint64(64 << 20);
}

void TestWebService::pipelinedAnswersWaitForTheReader() {
    QFETCH(int, peers);
    QFETCH(qint64, perConnection);
    QFETCH(qint64, inAll);
    HttpLimits limits;
    // Short, because the case has to wait until the peers that do not read are closed by this
    // limit.
    limits.requestMs = 3000;
    limits.heldPerConnection = perConnection;
    limits.heldInAll = inAll;
    // Counts the requests that reach the handler, which tells how far the server has read ahead of
    // its unread answers. It is declared before the server, whose handler refers to it.
    int answered = 0;
    const QByteArray body(1024, 'x');
    CHttpServer server(
        limits,
        [&](const CHttpRequest&, CHttpResponder responder) {
            ++answered;
            responder.Write(Status::Ok, {{"Content-Type", "text/plain"}}, body);
        },
        nullptr);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // With a body of 1 KiB each, one peer asks for about 20 MB, far more than the socket buffers
    // take. The check at the end allows a tenth of the requests: 2000 for one peer, 8000 for four.
    constexpr int kRequests = 20000;
    const QByteArray request = "GET /page HTTP/1.1\r\nHost: a\r\n\r\n";
    std::vector<std::unique_ptr<QTcpSocket>> flooders;
    for (int i = 0; i < peers; ++i) {
        // A receive buffer of a few KiB, never read: the peer's kernel takes almost nothing either.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const int small = 4096;
        // Set before connecting, because the size of the buffer influences the window that is
        // agreed on while the connection is made.
        QCOMPARE(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(server.serverPort());
        // A blocking connect succeeds although the server's event loop is not running now: the
        // kernel completes the connection and keeps it for the listening socket.
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        auto socket = std::make_unique<QTcpSocket>();
        // Stops Qt from emptying the kernel's buffer behind the scenes. Without this bound the
        // socket would take in everything that arrives, and the peer would be a reading one.
        socket->setReadBufferSize(1);
        QVERIFY(socket->setSocketDescriptor(fd));
        socket->write(request.repeated(kRequests));
        flooders.push_back(std::move(socket));
    }
    // At least one request has been handled, so the flood is under way when the well-behaved peer
    // arrives.
    QTRY_VERIFY_WITH_TIMEOUT(answered > 0, kWaitMs);
    const auto honest = Open(server.serverPort());
    QByteArray reply;
    connect(honest.get(), &QTcpSocket::readyRead, [&] { reply += honest->readAll(); });
    QTRY_COMPARE_WITH_TIMEOUT(honest->state(), QAbstractSocket::ConnectedState, kWaitMs);
    honest->write("GET /page HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    // This peer has to get its complete answer while the others are still holding theirs back,
    // also in the row where the bound over all connections is used up.
    QTRY_VERIFY_WITH_TIMEOUT(reply.startsWith("HTTP/1.1 200 ") && reply.endsWith(body), kWaitMs);
    // The connections of the silent peers must be closed by the server, since nothing on their
    // side ends them.
    QTRY_COMPARE_WITH_TIMEOUT(server.ConnectionCount(), 0, kWaitMs);
    // What the kernels take is a few hundred answers; a pile would be thousands per peer.
    QVERIFY2(answered < peers * kRequests / 10, qPrintable(QString::number(answered)));
}

void TestWebService::longAnswersArriveWhole_data() {
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("TLS") << true;
}

// Long answers pipelined to a peer that stops reading leave as it takes them, whole and in order, and
// the connection closes behind the last; another connection is answered meanwhile.
void TestWebService::longAnswersArriveWhole() {
    QFETCH(bool, tls);
    QString error;
    // The same case runs with and without encryption: a null context gives a plain server, a
    // loaded one a TLS server.
    const std::shared_ptr<CTlsContext> context =
        tls ? CTlsContext::Load(m_pki.certificateFile, m_pki.keyFile, &error) : nullptr;
    QVERIFY2(!tls || context, qPrintable(error));
    // 3 MiB for each answer, so three of them exceed what the buffers on both sides can hold and
    // the server has to send in portions.
    QByteArray big(3 << 20, Qt::Uninitialized);
    // The letters repeat every 26 bytes, and every 4093 bytes the pattern skips one: index 4092
    // gives "k", index 4093 gives "m". A lost or doubled piece would go unnoticed if its length
    // were a multiple of 26 in a plain pattern; here it shifts the letters that follow.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + (i + i / 4093) % 26);
    HttpLimits limits;
    limits.requestMs = kWaitMs;
    CHttpServer server(
        limits,
        [&](const CHttpRequest& request, CHttpResponder responder) {
            responder.Write(Status::Ok, {{"Content-Type", "text/plain"}},
                            request.url().path() == QLatin1String("/big") ? big : QByteArray("short"));
        },
        context);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Opens the connection by hand, since the receive buffer has to be set before connecting. The
    // checks inside return from the lambda only. Its name hides QObject::connect in this case,
    // which needs no signals.
    const auto connect = [&](QSslSocket& socket, int receiveBuffer) {
        // A small receive buffer: the peer's kernel holds little of what it does not read.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(server.serverPort());
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QVERIFY(socket.setSocketDescriptor(fd));
        // A QSslSocket on which no encryption is started behaves like a plain TCP socket, so one
        // type serves both rows.
        if (!tls)
            return;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({m_pki.ca});
        socket.setSslConfiguration(configuration);
        // The socket was given a descriptor and not a host to connect to, so it has to be told the
        // name that the certificate must match.
        socket.setPeerVerifyName(QStringLiteral("127.0.0.1"));
        socket.startClientEncryption();
        QTRY_VERIFY_WITH_TIMEOUT(socket.isEncrypted(), kWaitMs);
    };
    QSslSocket slow;
    // Qt stops reading from the kernel when it holds this much, which makes the peer slow without
    // any timing. It has to be set before data arrives.
    slow.setReadBufferSize(16 * 1024);
    connect(slow, 8192);
    constexpr int kAnswers = 3;
    const QByteArray request = "GET /big HTTP/1.1\r\nHost: a\r\n\r\n";
    // Only the third request asks for a close, which must not cut off the answers still waiting in
    // front of it.
    slow.write(request.repeated(kAnswers - 1) + "GET /big HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    // A full buffer shows that the first answer is on its way and that the peer takes nothing more
    // from now on.
    QTRY_VERIFY_WITH_TIMEOUT(slow.bytesAvailable() >= 16 * 1024, kWaitMs);

    QSslSocket other;
    connect(other, 65536);
    other.write("GET /short HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    QByteArray shortReply;
    // Collects within the condition, so each round of the macro adds what came since the last. The
    // short answer must be complete while the long ones are stuck.
    QTRY_VERIFY_WITH_TIMEOUT((shortReply += other.readAll()).endsWith("\r\n\r\nshort"), kWaitMs);

    // Now the slow peer reads all.
    slow.setReadBufferSize(0);
    QByteArray received;
    // The comma runs the reading first and then tests the state. Reading in each round lets the
    // server send more; 0 as the buffer size has lifted the bound.
    QTRY_VERIFY_WITH_TIMEOUT((received += slow.readAll(), slow.state() == QAbstractSocket::UnconnectedState),
                             kWaitMs);
    received += slow.readAll();
    for (int i = 0; i < kAnswers; ++i) {
        // The answers are taken apart one after another. Each must have a complete head, the right
        // length and the same body, so mixed or missing portions appear at the answer where they
        // happened.
        const qsizetype end = received.indexOf("\r\n\r\n");
        QVERIFY(received.startsWith("HTTP/1.1 200 OK\r\n") && end > 0);
        QVERIFY(
            received.left(end).contains("\r\nContent-Length: " + QByteArray::number(big.size()) + "\r\n"));
        QVERIFY2(received.mid(end + 4, big.size()) == big, qPrintable(QString::number(i)));
        received.remove(0, end + 4 + big.size());
    }
    // Nothing may follow the third answer.
    QCOMPARE(received, QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(server.ConnectionCount(), 0, kWaitMs);
}

void TestWebService::idleConnectionsDropped_data() {
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QByteArray>("sent");
    // The rows stop at different stages: before anything was sent, within a head, within a body,
    // after an answer, and before or after the TLS handshake. For TLS the text "handshake" is not
    // sent; it only tells the case to complete the handshake.
    QTest::newRow("plain, silent") << false << QByteArray();
    QTest::newRow("plain, half a head")
        << false << QByteArray("GET /tavo_showgb.php?name=Alice HTTP/1.1\r\nHo");
    QTest::newRow("plain, half a body")
        << false
        << QByteArray(
               "POST /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\nContent-Length: 40\r\n\r\nauthor=");
    QTest::newRow("plain, kept open after an answer")
        << false << QByteArray("GET /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\n\r\n");
    QTest::newRow("TLS, no handshake") << true << QByteArray();
    QTest::newRow("TLS, silent after the handshake") << true << QByteArray("handshake");
}

void TestWebService::idleConnectionsDropped() {
    QFETCH(bool, tls);
    QFETCH(QByteArray, sent);
    // Both limits are short, so that the drop comes soon. In the row that stops before the
    // handshake the first limit applies, in the others the second.
    m_config.handshakeTimeoutMs = 300;
    m_config.requestTimeoutMs = 300;
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    std::unique_ptr<QTcpSocket> socket;
    if (tls && !sent.isEmpty()) {
        auto ssl = std::make_unique<QSslSocket>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setCaCertificates({m_pki.ca});
        ssl->setSslConfiguration(config);
        ssl->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_service->HttpsPort());
        QTRY_VERIFY_WITH_TIMEOUT(ssl->isEncrypted(), kWaitMs);
        socket = std::move(ssl);
    } else {
        socket = Open(tls ? m_service->HttpsPort() : m_service->HttpPort());
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, kWaitMs);
        socket->write(sent);
    }
    QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, kWaitMs);
    // Of the texts that are sent, only the complete request ends in a blank line. It must have
    // been answered before its connection was dropped; the others just have to be closed.
    if (sent.endsWith("\r\n\r\n"))
        QVERIFY(socket->readAll().startsWith("HTTP/1.1 200 "));
}

// Beyond its share an address is turned away at once, and others are still served.
void TestWebService::connectionCaps() {
    m_config.maxConnectionsPerAddress = 3;
    m_config.maxConnections = 5;
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const quint16 port = m_service->HttpPort();
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(Open(port));
    for (const auto& socket : held)
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::ConnectedState, kWaitMs);
    // The kernel may complete the connection before the service sees it, so being turned away
    // shows as a close, not as a failed connect.
    const auto fourth = Open(port);
    QTRY_COMPARE_WITH_TIMEOUT(fourth->state(), QAbstractSocket::UnconnectedState, kWaitMs);

    const QByteArray request = "GET /tavo_showgb.php?name=Alice HTTP/1.1\r\nHost: a\r\n\r\n";
    const auto other = Open(port, QHostAddress(QStringLiteral("127.0.0.2")));
    QByteArray answer;
    connect(other.get(), &QTcpSocket::readyRead, [&] { answer += other->readAll(); });
    QTRY_COMPARE_WITH_TIMEOUT(other->state(), QAbstractSocket::ConnectedState, kWaitMs);
    // The request does not ask for a close, so this connection stays and goes on holding the
    // fourth place.
    other->write(request);
    QTRY_VERIFY_WITH_TIMEOUT(answer.startsWith("HTTP/1.1 200 "), kWaitMs);

    held.push_back(Open(port, QHostAddress(QStringLiteral("127.0.0.3"))));
    QTRY_COMPARE_WITH_TIMEOUT(held.back()->state(), QAbstractSocket::ConnectedState, kWaitMs);
    const auto sixth = Open(port, QHostAddress(QStringLiteral("127.0.0.4")));
    QTRY_COMPARE_WITH_TIMEOUT(sixth->state(), QAbstractSocket::UnconnectedState, kWaitMs);

    // A place given back is taken again, once the service has seen it go: a new connection is answered.
    held.front()->abort();
    // Tries one new connection and says whether it was answered. The request is sent from the
    // connected signal, since an attempt may also be turned away.
    const auto served = [&] {
        const auto again = Open(port);
        QByteArray got;
        connect(again.get(), &QTcpSocket::connected, again.get(), [&] { again->write(request); });
        connect(again.get(), &QTcpSocket::readyRead, again.get(), [&] { got += again->readAll(); });
        // Ends the wait on either outcome, so a refused attempt is repeated at once and does not
        // use up the whole time.
        const auto settled = [&] {
            return got.startsWith("HTTP/1.1 200 ") || again->state() == QAbstractSocket::UnconnectedState;
        };
        return QTest::qWaitFor(settled, kWaitMs) && got.startsWith("HTTP/1.1 200 ");
    };
    // Repeats the attempt, because the service learns of the aborted connection only when its
    // event loop gets to it.
    QTRY_VERIFY_WITH_TIMEOUT(served(), kWaitMs);
}

// Each limit set to two: two pass, the third is refused, and after the window it passes again.
void TestWebService::limitsHold_data() {
    QTest::addColumn<QString>("kind");
    // The length of the window in which the limit counts. The case moves the stored start back by
    // this many seconds, which has to be enough for the window to have passed.
    QTest::addColumn<int>("windowSeconds");
    QTest::newRow("failed logins per name") << "loginName" << 600;
    QTest::newRow("failed logins per name and address") << "loginPair" << 600;
    QTest::newRow("failed logins per address") << "loginAddress" << 600;
    QTest::newRow("registrations per address") << "register" << 3600;
    QTest::newRow("entries per address") << "entryAddress" << 3600;
    QTest::newRow("entries per book") << "entryBook" << 86400;
}

void TestWebService::limitsHold() {
    QFETCH(QString, kind);
    QFETCH(int, windowSeconds);
    // All limits but the one under test are set far out of reach, so a refusal can have only one
    // cause.
    const int plenty = 1000;
    m_config.maxFailedLoginsPerName = kind == QLatin1String("loginName") ? 2 : plenty;
    m_config.maxFailedLoginsPerNameAndAddress = kind == QLatin1String("loginPair") ? 2 : plenty;
    m_config.maxFailedLoginsPerAddress = kind == QLatin1String("loginAddress") ? 2 : plenty;
    m_config.maxRegistrationsPerAddress = kind == QLatin1String("register") ? 2 : plenty;
    m_config.maxEntriesPerAddress = kind == QLatin1String("entryAddress") ? 2 : plenty;
    m_config.maxEntriesPerBook = kind == QLatin1String("entryBook") ? 2 : plenty;
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    int serial = 0;
    // The number makes each text different, and a 303 means the entry was accepted.
    const auto sign = [&](const char* owner) {
        return Post(QStringLiteral("tavo_showgb.php?name=%1").arg(QLatin1String(owner)),
                    {{"author", "Dave"}, {"text", QStringLiteral("Nummer %1").arg(++serial)}}, true)
                   .status == 303;
    };
    // One more of what is counted, and whether it went through.
    const auto spend = [&]() -> bool {
        // Each call uses another password, name or text. For the limit per address the names
        // change as well, so that no counter of a name is involved.
        ++serial;
        if (kind == QLatin1String("loginName") || kind == QLatin1String("loginPair"))
            return !Login(QStringLiteral("Alice"), QStringLiteral("wrong%1").arg(serial)).isEmpty();
        if (kind == QLatin1String("loginAddress"))
            return !Login(QStringLiteral("Nobody%1").arg(serial), QStringLiteral("wrong")).isEmpty();
        if (kind == QLatin1String("register")) {
            const QString name = QStringLiteral("Neu%1").arg(serial);
            return Post(QStringLiteral("register"),
                        {{"name", name}, {"pass", "geheim1"}, {"pass2", "geheim1"}})
                       .status == 200;
        }
        return sign("Alice");
    };
    // The honest request that the limit holds back.
    const auto honest = [&]() -> bool {
        // The right password is refused too when the limit is reached, as the attempt is stopped
        // before the password is looked at. For entries per address Bob's book is signed, because
        // that limit holds across all books.
        if (kind.startsWith(QLatin1String("login")))
            return !Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty();
        if (kind == QLatin1String("register"))
            return spend();
        return sign(kind == QLatin1String("entryAddress") ? "Bob" : "Alice");
    };
    // What spend returns while the limit has room: failed logins do not go through by their
    // nature, registrations and entries do.
    const bool counted = kind.startsWith(QLatin1String("login")) ? false : true;
    QCOMPARE(spend(), counted);
    QCOMPARE(spend(), counted);
    QVERIFY(!honest());
    // The two limits on a name must not touch another one from the same address.
    if (kind == QLatin1String("loginName") || kind == QLatin1String("loginPair"))
        QVERIFY(!Login(QStringLiteral("Bob"), QStringLiteral("secret2")).isEmpty()); // another name
    if (kind == QLatin1String("entryBook"))
        QVERIFY(sign("Bob")); // another book
    // Makes the windows look older, so the case need not wait for up to a day. The running service
    // has to see the change, so it must read the counters from the database.
    Execute(QStringLiteral("UPDATE limits SET started = started - ?"), {windowSeconds});
    QVERIFY(honest());
}

// The operator sees the counters and lets an address go before its window has passed.
void TestWebService::limitsCommands() {
    m_config.maxFailedLoginsPerAddress = 2;
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    // Two failures under different names fill the counter of the address, and each name has one.
    // The right password afterwards is refused and not counted, so the list still shows 2 for the
    // address and 1 for "alice".
    QVERIFY(Login(QStringLiteral("Alice"), QStringLiteral("wrong1")).isEmpty());
    QVERIFY(Login(QStringLiteral("Carl"), QStringLiteral("wrong2")).isEmpty());
    QVERIFY(Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    QByteArray output;
    QByteArray errors;
    QTextStream out(&output);
    QTextStream err(&errors);
    QCOMPARE(RunLimitsCommand(m_config, {QStringLiteral("list")}, out, err), 0);
    // Names are counted in lower case, so guesses at "Alice" and "ALICE" share one counter.
    QVERIFY2(output.contains("127.0.0.1\tfailed logins per address\t2\t"), output.constData());
    QVERIFY2(output.contains("alice\tfailed logins per name\t1\t"), output.constData());
    // Changes the database while the service is running. The next login succeeds without a
    // restart, so the service does not keep the count to itself.
    QCOMPARE(RunLimitsCommand(m_config, {QStringLiteral("clear"), QStringLiteral("127.0.0.1")}, out, err), 0);
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
}

// Sixty wrong passwords and the right one sent together: each is counted before it is hashed, so that
// no more than the limit are hashed however they interleave.
void TestWebService::loginGuessesHashedWithinTheLimit() {
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    QStringList paths;
    for (int i = 0; i < 60; ++i)
        paths << QStringLiteral("authuser.php?name=Alice&pass=wrong%1").arg(i);
    paths << QStringLiteral("authuser.php?name=Alice&pass=secret1");
    // One connection for each of the 61 requests, all written together, so that many of them are
    // being handled before the first has been decided.
    const QList<Answer> answers = Burst(paths, QHostAddress(QHostAddress::LocalHost), 61);
    QCOMPARE(answers.size(), 61);
    // The right password may be admitted if it got a place before the limit was reached, or be
    // refused with the rest; both are correct.
    const auto admitted = std::count_if(answers.cbegin(), answers.cend(), [](const Answer& answer) {
        return answer.body.startsWith(QByteArray(service::kLoginMarker.data()));
    });
    QVERIFY(admitted <= 1);
    // The stored counts are the guesses hashed: the limit, or one fewer when the right one took a place.
    const int limit = m_config.maxFailedLoginsPerNameAndAddress;
    // The count by name has the same bound here as that by name and address: a guess refused by
    // the narrower limit is not added to the wider one.
    for (const auto& [subject, kind] : {std::pair{"alice@127.0.0.1", "failed logins per name and address"},
                                        std::pair{"alice", "failed logins per name"}}) {
        const int count = LimitCount(QLatin1String(subject), QLatin1String(kind));
        QVERIFY2(count <= limit && count >= limit - admitted, qPrintable(QString::number(count)));
    }
    QVERIFY(Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
}

// Guesses at Alice's password from other addresses; then Alice logs in from `owner`.
void TestWebService::guessesDoNotLockTheOwnerOut_data() {
    QTest::addColumn<int>("attackers");  // addresses 127.0.0.2 and up
    QTest::addColumn<int>("guesses");    // from each
    QTest::addColumn<int>("nameWide");   // max_failed_logins_per_name
    QTest::addColumn<QString>("owner");  // Alice's address
    QTest::addColumn<QString>("before"); // Alice's earlier login from there: "none", "lately", "long ago"
    QTest::addColumn<bool>("admitted");
    QTest::newRow("10 guesses from one address") << 1 << 10 << 100 << "127.0.0.1"
                                                 << "none" << true;
    QTest::newRow("1000 guesses from one address") << 1 << 1000 << 100 << "127.0.0.1"
                                                   << "none" << true;
    // Owner and guesses share the address 127.0.0.2. The limit on name and address together then
    // holds for the owner too, and an earlier login does not lift it.
    QTest::newRow("guesses from the owner's address") << 1 << 10 << 100 << "127.0.0.2"
                                                      << "lately" << false;
    // Three addresses with ten guesses each reach the name-wide bound of 20. An owner coming from
    // an address not used before is then refused, while the next row lets in one who logged in
    // there lately.
    QTest::newRow("name-wide bound, owner at a new address") << 3 << 10 << 20 << "127.0.0.1"
                                                             << "none" << false;
    QTest::newRow("name-wide bound, owner where it logged in lately") << 3 << 10 << 20 << "127.0.0.1"
                                                                      << "lately" << true;
    QTest::newRow("name-wide bound, owner where it logged in long ago") << 3 << 10 << 20 << "127.0.0.1"
                                                                        << "long ago" << false;
}

void TestWebService::guessesDoNotLockTheOwnerOut() {
    QFETCH(int, attackers);
    QFETCH(int, guesses);
    QFETCH(int, nameWide);
    QFETCH(QString, owner);
    QFETCH(QString, before);
    QFETCH(bool, admitted);
    m_config.maxFailedLoginsPerName = nameWide;
    m_config.maxFailedLoginsPerAddress = 100000; // the attackers try one name only
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    const QHostAddress ownerAddress(owner);
    const QString right = QStringLiteral("authuser.php?name=Alice&pass=secret1");
    // Logs in from the owner's address, which Login cannot do as it always comes from 127.0.0.1.
    const auto logsIn = [&] {
        const QList<Answer> answers = Burst({right}, ownerAddress, 1);
        return answers.size() == 1 && answers[0].body.startsWith(QByteArray(service::kLoginMarker.data()));
    };
    // The earlier login has to succeed before the guessing starts, as the service remembers the
    // address from it.
    if (before != QLatin1String("none"))
        QVERIFY(logsIn());
    // Moves the remembered login 31 days back, far enough that it no longer counts as lately.
    if (before == QLatin1String("long ago"))
        Execute(QStringLiteral("UPDATE logins SET last = last - ?"), {31 * 86400});
    for (int a = 0; a < attackers; ++a) {
        QStringList paths;
        for (int i = 0; i < guesses; ++i)
            paths << QStringLiteral("authuser.php?name=Alice&pass=guess%1x%2").arg(a).arg(i);
        const QList<Answer> answers = Burst(paths, QHostAddress(0x7f000002 + static_cast<quint32>(a)), 8);
        QCOMPARE(answers.size(), guesses);
        // Guesses beyond a limit look like wrong passwords from outside: status 200 without the
        // marker.
        for (const Answer& answer : answers)
            QVERIFY(answer.status == 200 &&
                    !answer.body.startsWith(QByteArray(service::kLoginMarker.data())));
    }
    QCOMPARE(logsIn(), admitted);
}

// Capture and finish reports of one name at one listed server, within the bounds given.
void TestWebService::pointsBoundedPerNameAndServer_data() {
    QTest::addColumn<int>("captures"); // max_captures_per_name_and_server
    QTest::addColumn<int>("hourly");   // max_points_per_name_and_server
    QTest::addColumn<QList<int>>("reports");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("finishLeft"); // a refused finish changed nothing
    // 45 captures of 2 points with a bound of 40: 40 are accepted and give 80 points, well below
    // the 400 for an hour. The finish was not used, so it is still possible later.
    QList<int> many(45, 2);
    QTest::newRow("captures beyond the bound") << 40 << 400 << many << 40 << 80 << true;
    // Ten captures give 20 points and the finish brings 60, exactly the bound, so the last capture
    // is refused: 11 reports accepted. The finish has been spent.
    QList<int> tenAndFinish(10, 2);
    tenAndFinish << 40 << 2;
    QTest::newRow("capture beyond the hour's points") << 40 << 60 << tenAndFinish << 11 << 60 << false;
    // Eleven captures give 22 points. The finish would make 62, which is over 60, so it is refused
    // as a whole and not cut to the 38 points left. It must remain available for later.
    QList<int> elevenAndFinish(11, 2);
    elevenAndFinish << 40;
    QTest::newRow("finish beyond the hour's points") << 40 << 60 << elevenAndFinish << 11 << 22 << true;
}

void TestWebService::pointsBoundedPerNameAndServer() {
    QFETCH(int, captures);
    QFETCH(int, hourly);
    QFETCH(QList<int>, reports);
    QFETCH(int, accepted);
    QFETCH(int, points);
    QFETCH(bool, finishLeft);
    m_config.maxCapturesPerNameAndServer = captures;
    m_config.maxPointsPerNameAndServer = hourly;
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    ListLoopback();
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    QVERIFY(!Login(QStringLiteral("Bob"), QStringLiteral("secret2")).isEmpty());
    const auto report = [&](const char* name, int count) {
        return Get(QStringLiteral("tavo_points.php?name=%1&count=%2&ip=127.0.0.1&pass=%3")
                       .arg(QLatin1String(name))
                       .arg(count)
                       .arg(CheckValue(0)))
            .body;
    };
    int taken = 0;
    for (int count : reports) {
        const QByteArray answer = report("Alice", count);
        QVERIFY(answer == "0" || answer == "1");
        // "0" means accepted, "1" refused. The number of accepted reports is compared as well as
        // the points, since different mixtures can give the same sum.
        taken += answer == "0" ? 1 : 0;
    }
    QCOMPARE(taken, accepted);
    QCOMPARE(PointsOf(QStringLiteral("Alice")), points);
    // Another name at the same server counts apart; a passed window counts anew.
    QCOMPARE(report("Bob", 2), QByteArray("0"));
    // Moves the hour's counters back. The rule of one finish in ten minutes is not lifted by this,
    // so in the second row the finish at the end is still refused.
    Execute(QStringLiteral("UPDATE limits SET started = started - ?"), {3600});
    QCOMPARE(report("Alice", 2), QByteArray("0"));
    QCOMPARE(report("Alice", 40), QByteArray(finishLeft ? "0" : "1"));
    // After the window 2 points are always added, and the 40 only where the finish was left. In
    // the third row that gives 22 + 2 + 40 = 64, of which 42 belong to the new hour.
    QCOMPARE(PointsOf(QStringLiteral("Alice")), points + 2 + (finishLeft ? 40 : 0));
}

// A listing asks for the requester's own address: through a trusted proxy that is the client it names.
void TestWebService::addressFromTrustedProxiesOnly_data() {
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("ip");        // named in the listing
    QTest::addColumn<QByteArray>("answer"); // empty: the connection is dropped
    // The text form of the PROXY header: client address, address connected to, and their two
    // ports.
    const QByteArray v1 = "PROXY TCP4 10.1.2.3 127.0.0.1 40000 8443\r\n";
    // The length is given because the bytes contain NULs. The last of the 16 announces 12 more,
    // which are two addresses of four bytes and two ports of two.
    QByteArray v2("\r\n\r\n\0\r\nQUIT\n\x21\x11\x00\x0c", 16);
    v2 += QByteArray::fromHex("0a010203"
                              "7f000001"
                              "9c40"
                              "20fb");
    QByteArray local("\r\n\r\n\0\r\nQUIT\n\x20\x00\x00\x00", 16);
    QTest::newRow("text header") << true << v1 << "10.1.2.3" << QByteArray("0");
    QTest::newRow("binary header") << true << v2 << "10.1.2.3" << QByteArray("0");
    QTest::newRow("binary header, proxy's own check") << true << local << "127.0.0.1" << QByteArray("0");
    // Behind a trusted proxy the client named in the header is the asker. It cannot list the
    // proxy's address, so the answer is an error and not a dropped connection.
    QTest::newRow("named client is not the proxy") << true << v1 << "127.0.0.1" << QByteArray("Error");
    QTest::newRow("trusted proxy without header") << true << QByteArray() << "127.0.0.1" << QByteArray();
    QTest::newRow("malformed header")
        << true << QByteArray("PROXY TCP4 10.1.2.3\r\n") << "10.1.2.3" << QByteArray();
    QTest::newRow("header from an untrusted peer") << false << v1 << "10.1.2.3" << QByteArray();
}

void TestWebService::addressFromTrustedProxiesOnly() {
    QFETCH(bool, trusted);
    QFETCH(QByteArray, header);
    QFETCH(QString, ip);
    QFETCH(QByteArray, answer);
    // Otherwise the list stays empty, and the same header is then just a wrong start of a TLS
    // handshake.
    if (trusted)
        m_config.trustedProxyList = {QHostAddress(QHostAddress::LocalHost)};
    QList<QHostAddress> asked;
    Start(std::make_unique<CScriptedProbe>(asked, true));
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({m_pki.ca});
    socket.setSslConfiguration(tls);
    socket.setPeerVerifyName(QStringLiteral("127.0.0.1"));
    QByteArray received;
    // The header goes out in the clear as the first thing on the connection, and the handshake
    // follows. In the other order it would arrive encrypted, as part of a request.
    connect(&socket, &QSslSocket::connected, [&] {
        socket.write(header);
        socket.startClientEncryption();
    });
    connect(&socket, &QSslSocket::encrypted, [&] {
        const QString check = ip == QLatin1String("127.0.0.1") ? CheckValue(0) : CheckValue(1);
        socket.write(
            QStringLiteral("GET /tavo_server.php?action=insert&ip=%1&name=Proxied&pass=%2 HTTP/1.1\r\n"
                           "Host: 127.0.0.1\r\nConnection: close\r\n\r\n")
                .arg(ip, check)
                .toLatin1());
    });
    connect(&socket, &QSslSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, m_service->HttpsPort());
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, kWaitMs);
    // A dropped connection must not have brought any text, nor may the service have dialled
    // anybody on its behalf.
    if (answer.isEmpty()) {
        QVERIFY2(received.isEmpty(), received.constData());
        QVERIFY(asked.isEmpty());
        return;
    }
    QVERIFY2(received.endsWith("\r\n\r\n" + answer), received.constData());
    // The address dialled is that of the named client, not of the proxy. When the listing is
    // refused, nothing is dialled.
    QCOMPARE(asked, answer == "0" ? QList<QHostAddress>{QHostAddress(ip)} : QList<QHostAddress>{});
}

// The README's haproxy setup: TCP mode, send-proxy-v2. A client at 127.0.0.2 lists its own address
// through the proxy at 127.0.0.1.
void TestWebService::behindHaproxy() {
    // The directories are named because /usr/sbin is often missing from a normal user's search
    // path. With a list given, Qt looks only there.
    const QString haproxy =
        QStandardPaths::findExecutable(QStringLiteral("haproxy"), {"/usr/sbin", "/usr/bin"});
    if (haproxy.isEmpty())
        QSKIP("haproxy is not installed (Debian package haproxy)");
    m_config.trustedProxyList = {QHostAddress(QHostAddress::LocalHost)};
    QList<QHostAddress> asked;
    Start(std::make_unique<CScriptedProbe>(asked, true));
    QProcess proxy;
    quint16 port = 0;
    // A free port can be found only by opening one and closing it again, and another program may
    // take it before haproxy does. So there are up to five attempts, each with a new port.
    for (int attempt = 0; attempt < 5 && proxy.state() != QProcess::Running; ++attempt) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
        probe.close();
        const QString config = m_dataDir->filePath(QStringLiteral("haproxy.cfg"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("global\n    maxconn 100\n"
                                  "defaults\n    mode tcp\n    timeout connect 5s\n    timeout client 30s\n"
                                  "    timeout server 30s\n"
                                  "frontend tavo_https\n    bind 127.0.0.1:%1\n    default_backend tavo\n"
                                  "backend tavo\n    server one 127.0.0.1:%2 send-proxy-v2\n")
                       .arg(port)
                       .arg(m_service->HttpsPort())
                       .toLatin1());
        file.close();
        // "-db" keeps haproxy in the foreground. In the background it would be a process that
        // QProcess neither sees nor stops.
        proxy.start(haproxy, {QStringLiteral("-db"), QStringLiteral("-f"), config});
        QVERIFY(proxy.waitForStarted());
        // Up once its port takes connections; if another program took the port, it ends, and the
        // next attempt takes another.
        const auto listening = [port] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(200);
        };
        // Ends when the port answers or the process has stopped; the second case leads to another
        // attempt.
        QTRY_VERIFY_WITH_TIMEOUT(listening() || proxy.state() != QProcess::Running, kWaitMs);
        if (proxy.state() != QProcess::Running)
            proxy.waitForFinished();
    }
    // Fails here when all attempts were used up, rather than later with a connection that goes
    // nowhere.
    QCOMPARE(proxy.state(), QProcess::Running);

    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({m_pki.ca});
    socket.setSslConfiguration(tls);
    QByteArray received;
    connect(&socket, &QSslSocket::encrypted, [&] {
        socket.write(
            QStringLiteral("GET /tavo_server.php?action=insert&ip=127.0.0.2&name=Proxied&pass=%1 HTTP/1.1\r\n"
                           "Host: 127.0.0.1\r\nConnection: close\r\n\r\n")
                .arg(CheckValue(0))
                .toLatin1());
    });
    connect(&socket, &QSslSocket::readyRead, [&] { received += socket.readAll(); });
    // The proxy passes on the address it sees, so the client must come from another one than the
    // proxy itself. Only then does the test show which of the two the service uses.
    QVERIFY(socket.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    // The proxy works on the TCP level and passes the encryption through, so the certificate
    // checked here is the service's own.
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, kWaitMs);
    proxy.terminate();
    proxy.waitForFinished();
    QVERIFY2(received.startsWith("HTTP/1.1 200 ") && received.endsWith("\r\n\r\n0"), received.constData());
    QCOMPARE(asked, QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.2"))});
    // Straight from 127.0.0.1 nothing is answered now: that address speaks only as a proxy.
    QVERIFY(Snapshot().filter(QStringLiteral("listings|127.0.0.2|Proxied|")).size() == 1);
    // Status 0 means no HTTP answer: a connection from a trusted proxy has to begin with the
    // header, which Get does not send.
    QCOMPARE(Get(QStringLiteral("version.php")).status, 0);
}

// Two instances on one PostgreSQL database: what one stores, the other shows and counts by; reports
void TestWebService::pointsArrivingTogether_data() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgresql") << "postgresql";
}

// Reports read in one loop turn are decided together on PostgreSQL; each is answered with its own
// result, as if it had come alone.
void TestWebService::pointsArrivingTogether() {
    QFETCH(QString, backend);
    if (!UseBackend(backend))
        QSKIP(qPrintable(m_clusterProblem));
    // A bound of 3 that is reached within the burst, so reports decided together have to take
    // account of one another and not only of what was stored before.
    m_config.maxCapturesPerNameAndServer = 3;
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    Register(QStringLiteral("Carol"), QStringLiteral("secret3"));
    // The listing comes before the logins, which count only for the present one. Carol has an
    // account but does not log in, so her report fails for that reason alone.
    ListLoopback();
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    QVERIFY(!Login(QStringLiteral("Bob"), QStringLiteral("secret2")).isEmpty());
    const auto report = [](const char* name, int count) {
        return QStringLiteral("tavo_points.php?name=%1&count=%2&ip=127.0.0.1&pass=%3")
            .arg(QLatin1String(name))
            .arg(count)
            .arg(CheckValue(0));
    };
    // Alice: four captures, one beyond the bound, and a finish twice; Bob: a capture, a finish and a
    // count no game gives; Carol was not checked by the server, Dave is nobody.
    const QStringList paths = {report("Alice", 2),  report("Bob", 2),   report("Alice", 2),
                               report("Alice", 40), report("Carol", 2), report("Alice", 2),
                               report("Bob", 40),   report("Dave", 2),  report("Alice", 40),
                               report("Bob", 41),   report("Alice", 2)};
    // A connection each, all written at once: the service reads them in one turn.
    const QList<Answer> answers = Burst(paths, QHostAddress(QHostAddress::LocalHost), int(paths.size()));
    // The answers come in no particular order, so below they are counted by their text and not
    // matched to the reports.
    QCOMPARE(answers.size(), paths.size());
    QMap<QByteArray, int> results;
    for (const Answer& answer : answers) {
        QCOMPARE(answer.status, 200);
        ++results[answer.body];
    }
    // Six are accepted: three captures and one finish of Alice, a capture and a finish of Bob.
    // Five are refused: Alice's fourth capture and second finish, the reports for Carol and Dave,
    // and Bob's count of 41.
    const QMap<QByteArray, int> expected = {{"0", 6}, {"1", 5}};
    QCOMPARE(results, expected);
    QCOMPARE(PointsOf(QStringLiteral("Alice")), qint64(3 * 2 + 40));
    QCOMPARE(PointsOf(QStringLiteral("Bob")), qint64(2 + 40));
    QCOMPARE(PointsOf(QStringLiteral("Carol")), qint64(0));
    // The bound and the finish hold for what comes after, too.
    const Answer later = Get(report("Alice", 2));
    QCOMPARE(later.status, 200);
    // Alice has used up her captures. Bob has had one of three, so his next is still accepted.
    QCOMPARE(later.body, QByteArray("1"));
    QCOMPARE(Get(report("Bob", 2)).body, QByteArray("0"));
}

// sent to both at once all count, and a finish sent to both counts once.
void TestWebService::instancesOnOnePostgresDatabaseAnswerAlike() {
    // A cluster of its own instead of the shared one. It is destroyed when this case ends, earlier
    // than cleanup runs, so both instances must be stopped before that.
    test::CPostgresCluster cluster;
    const QString problem = cluster.Start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    QString error;
    m_config.databaseFile = cluster.NewDatabase(&error);
    QVERIFY2(!m_config.databaseFile.isEmpty(), qPrintable(error));
    m_config.databasePasswordFile = cluster.PasswordFile();
    Start();
    // The other instance is a process of its own, so that the two answer at the same time.
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavo.webservice.info=false"));
    other.setProcessEnvironment(environment);
    // Declared after the cluster and the process, so it runs before either is destroyed, also when
    // a check fails half-way. A process that does not end within ten seconds is killed.
    auto stopOther = qScopeGuard([&other] {
        other.terminate();
        if (!other.waitForFinished(10000))
            other.kill();
    });
    quint16 otherHttps = 0;
    quint16 otherHttp = 0;
    // As with haproxy, a port found free may be taken before the process opens it, so several
    // attempts are made. otherHttps stays 0 until one has succeeded.
    for (int attempt = 0; attempt < 5 && otherHttps == 0; ++attempt) {
        QTcpServer probeHttps;
        QTcpServer probeHttp;
        // Both ports are held at the same time, so the system cannot give out the same number
        // twice.
        QVERIFY(probeHttps.listen(QHostAddress::LocalHost, 0) &&
                probeHttp.listen(QHostAddress::LocalHost, 0));
        const quint16 https = probeHttps.serverPort();
        const quint16 http = probeHttp.serverPort();
        probeHttps.close();
        probeHttp.close();
        const QString config = m_dataDir->filePath(QStringLiteral("other.ini"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Database, certificate and key are the same as for the instance in this process. The
        // client can thus check both with one authority, and each sees what the other stores.
        file.write(QStringLiteral("listen_address=127.0.0.1\nhttps_port=%1\nhttp_port=%2\ncertificate=%3\n"
                                  "key=%4\ndatabase=%5\ndatabase_password_file=%6\nprobe_port=%7\n"
                                  "pbkdf2_iterations=%8\n")
                       .arg(https)
                       .arg(http)
                       .arg(m_config.certificateFile, m_config.keyFile, m_config.databaseFile,
                            m_config.databasePasswordFile)
                       .arg(m_config.probePort)
                       .arg(m_config.pbkdf2Iterations)
                       .toUtf8());
        file.close();
        other.start(QStringLiteral(TAVO_WEBSERVICE_BINARY), {QStringLiteral("--config"), config});
        QVERIFY(other.waitForStarted());
        const auto listening = [https] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, https);
            return socket.waitForConnected(200);
        };
        // Waits until the HTTPS port takes connections or the process has ended. Success is judged
        // by the process still running.
        QTRY_VERIFY_WITH_TIMEOUT(listening() || other.state() != QProcess::Running, 20000);
        if (other.state() == QProcess::Running) {
            otherHttps = https;
            otherHttp = http;
        } else {
            other.waitForFinished();
        }
    }
    QVERIFY(otherHttps != 0);
    const auto url = [](quint16 port, const QString& path, bool plain = false) {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/%3").arg(plain ? "http" : "https").arg(port).arg(path),
                    QUrl::StrictMode);
    };
    const auto getFrom = [&](quint16 port, const QString& path, bool plain = false) {
        return Send(m_net->get(MakeRequest(url(port, path, plain), m_pki.ca)));
    };

    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    // Asks the other instance for its list before anything is listed. If it keeps that answer, it
    // has to replace it after the listing at this instance.
    QVERIFY(getFrom(otherHttps, QStringLiteral("tavo_server.php?action=show")).body !=
            QByteArray("TestServer-127.0.0.1_"));
    ListLoopback();
    // The other instance may take a moment to show a change, so it is asked again for up to five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(getFrom(otherHttps, QStringLiteral("tavo_server.php?action=show")).body,
                              QByteArray("TestServer-127.0.0.1_"), 5000);
    // Guesses at one name sent to both at once: no more than the limit are hashed between them.
    Register(QStringLiteral("Bob"), QStringLiteral("secret2"));
    QStringList guesses;
    for (int i = 0; i < 40; ++i)
        guesses << QStringLiteral("authuser.php?name=Bob&pass=wrong%1").arg(i);
    // The 40 connections alternate between the two ports, 20 to each instance.
    const QList<Answer> refused =
        Burst(guesses, QHostAddress(QHostAddress::LocalHost), 40, {m_service->HttpsPort(), otherHttps});
    QCOMPARE(refused.size(), 40);
    // Exactly the limit, not twice that: the places are counted in the shared database. The count
    // for the name is the same, because guesses refused for name and address are not added to it.
    QCOMPARE(
        LimitCount(QStringLiteral("bob@127.0.0.1"), QStringLiteral("failed logins per name and address")),
        m_config.maxFailedLoginsPerNameAndAddress);
    QCOMPARE(LimitCount(QStringLiteral("bob"), QStringLiteral("failed logins per name")),
             m_config.maxFailedLoginsPerNameAndAddress);
    // The host logs in at one instance, its reports reach both.
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    constexpr int kReports = 24;
    const QString capture =
        QStringLiteral("tavo_points.php?name=Alice&count=2&ip=127.0.0.1&pass=%1").arg(CheckValue(0));
    const QString finish =
        QStringLiteral("tavo_points.php?name=Alice&count=40&ip=127.0.0.1&pass=%1").arg(CheckValue(0));
    // All requests are on their way before the first answer is awaited, so the two instances work
    // on the same name at the same time.
    QList<QNetworkReply*> replies;
    for (int i = 0; i < kReports; ++i)
        replies.append(
            m_net->get(MakeRequest(url(i % 2 ? otherHttps : m_service->HttpsPort(), capture), m_pki.ca)));
    // The same finish goes to both at once, and only one of the two may be accepted.
    for (quint16 port : {m_service->HttpsPort(), otherHttps})
        replies.append(m_net->get(MakeRequest(url(port, finish), m_pki.ca)));
    int accepted = 0;
    for (QNetworkReply* reply : replies) {
        const Answer answer = Send(reply);
        QCOMPARE(answer.status, 200);
        accepted += answer.body == QByteArray("0") ? 1 : 0;
    }
    // 24 captures and one finish. A lost update between the instances would show in the points,
    // which must be 24 * 2 + 40 = 88.
    QCOMPARE(accepted, kReports + 1);
    QCOMPARE(PointsOf(QStringLiteral("Alice")), qint64(kReports * 2 + 40));

    // A form served by one instance is taken by the other, and the entry shows on both soon.
    static const QRegularExpression tokenField(QStringLiteral("name=\"form_token\" value=\"([^\"]*)\""));
    const QString book = QStringLiteral("tavo_showgb.php?name=Alice");
    // The token comes from this instance and is posted to the other one, which can accept it only
    // if both make and check tokens alike.
    const QString token =
        tokenField.match(QString::fromUtf8(getFrom(m_service->HttpPort(), book, true).body)).captured(1);
    QVERIFY(!token.isEmpty());
    QNetworkRequest post = MakeRequest(url(otherHttp, book, true), m_pki.ca);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = "author=Dave&text=Servus&form_token=" + QUrl::toPercentEncoding(token);
    QCOMPARE(Send(m_net->post(post, body)).status, 303);
    QTRY_VERIFY_WITH_TIMEOUT(getFrom(m_service->HttpPort(), book, true).body.contains("Servus"), 5000);

    // A delisting at one instance ends the other's points for that listing at once.
    const Answer deleted = getFrom(
        otherHttps, QStringLiteral("tavo_server.php?action=delete&ip=127.0.0.1&pass=%1").arg(CheckValue(0)));
    QCOMPARE(deleted.status, 200);
    QCOMPARE(deleted.body, QByteArray("0"));
    // Asked once and without waiting: a report for an ended listing must be refused at once. The
    // list of servers checked next may lag behind by some seconds.
    QCOMPARE(getFrom(m_service->HttpsPort(), capture).body, QByteArray("1"));
    QTRY_COMPARE_WITH_TIMEOUT(
        getFrom(m_service->HttpsPort(), QStringLiteral("tavo_server.php?action=show")).body,
        Text(service::kShowEmpty).toLatin1(), 5000);
    // The service has to let go of its database before the cluster is destroyed at the end of this
    // case; cleanup would be too late.
    m_service.reset();
}

// The modes are octal. Reading by the group is allowed, so a service account can share the file;
// writing by the group and any right for others are not.
void TestWebService::keyFileMustBePrivate_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("starts");
    QTest::newRow("owner only") << 0600 << true;
    QTest::newRow("read-only owner") << 0400 << true;
    QTest::newRow("group may read") << 0640 << true;
    QTest::newRow("world may read") << 0644 << false;
    QTest::newRow("world may write") << 0602 << false;
    QTest::newRow("group may write") << 0660 << false;
}

void TestWebService::keyFileMustBePrivate() {
    QFETCH(int, mode);
    QFETCH(bool, starts);
    const QString key = m_dataDir->filePath(QStringLiteral("key.pem"));
    // Works on a copy, because the other cases need the shared key file with its rights unchanged.
    QVERIFY(QFile::copy(m_pki.keyFile, key));
    QVERIFY(::chmod(QFile::encodeName(key).constData(), static_cast<mode_t>(mode)) == 0);
    m_config.keyFile = key;
    // Does not use the helper Start, which would count a refused start as a failure of the case.
    CService service(m_config);
    QString error;
    QCOMPARE(service.Start(&error), starts);
    // A refusal must name the file, so that the operator knows which one to change. A successful
    // start leaves the text without it.
    QCOMPARE(error.contains(key), !starts);
}

// Salts, hashes and token digests, and the log of players' addresses, are for the owner's eyes.
void TestWebService::databaseAndLogPrivate() {
    const QString log = m_dataDir->filePath(QStringLiteral("service.log"));
    QVERIFY(LogToFile(log));
    // Puts Qt's own message handler back, so that later messages are not written to a file in a
    // directory that will be removed. The log file itself exists by now.
    qInstallMessageHandler(nullptr);
    Start();
    Register(QStringLiteral("Alice"), QStringLiteral("secret1"));
    QVERIFY(!Login(QStringLiteral("Alice"), QStringLiteral("secret1")).isEmpty());
    // SQLite keeps recent changes in the "-wal" file and an index to them in "-shm", so both need
    // the same rights as the database. They are looked at while the service is running, since
    // SQLite removes them when the last connection closes.
    const QStringList files = {log, m_config.databaseFile, m_config.databaseFile + QStringLiteral("-wal"),
                               m_config.databaseFile + QStringLiteral("-shm")};
    for (const QString& file : files) {
        // The word struct is needed here, because a function has the same name.
        struct stat info {};
        QVERIFY2(::stat(QFile::encodeName(file).constData(), &info) == 0, qPrintable(file));
        // The mask leaves the permission bits and drops the file type. Reading and writing by the
        // owner is all that may remain.
        QCOMPARE(info.st_mode & 0777, 0600u);
    }
}

#include "tst_webservice.moc"
