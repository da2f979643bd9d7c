// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-server run as a service: its listing through a web service that starts late, loses the
// listing or stops; its control socket; its settings check; what it tells systemd.
#include "../support/notifysocket.h"
#include "../support/testpki.h"
#include "online/servicecontract.h"
#include "webservice/reachability.h"
#include "webservice/service.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tavo;

namespace {

// Drives the real tavo-server binary as a child process and judges it from outside: by its log,
// exit codes, socket file and notices, and by what the web service lists. A server that keeps
// running lives in a CServerProcess, whose log is searched while the event loop turns; commands
// that end by themselves go through Run. Each test works in a temporary directory of its own,
// which is the child's home, configuration and runtime directory at once. The test certificates
// are shared and made once, before the first test. kWait is an upper bound in milliseconds; a wait
// ends as soon as its condition holds.
constexpr int kWait = 30000;

// Every probe reaches the server: the test's tavo-server runs on this machine.
class CReachable : public webservice::IReachabilityProbe {
public:
    void Probe(const QHostAddress&, std::function<void(bool)> done) override {
        // Answers from the event loop, after Probe has returned, so the caller never gets its
        // result in the middle of its own call. The lambda keeps a copy of `done`, since the
        // parameter is gone by then.
        QTimer::singleShot(0, [done] { done(true); });
    }
};

// One tavo-server child with an environment of its own. The directory must outlive the object, so
// tests declare it first; SetEnv counts only before Start, which hands the environment over.
class CServerProcess {
public:
    explicit CServerProcess(const QTemporaryDir& dir) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // keys() returns a list of its own, so removing entries inside the loop does not disturb
        // it. Without this, TAVO_ settings or a notify socket of the calling shell would reach the
        // child and change what the tests see.
        for (const QString& name : env.keys())
            if (name.startsWith("TAVO_") || name == QLatin1String("NOTIFY_SOCKET"))
                env.remove(name);
        env.insert("XDG_CONFIG_HOME", dir.path());
        env.insert("XDG_RUNTIME_DIR", dir.path());
        env.insert("HOME", dir.path());
        m_env = env;
        m_process.setWorkingDirectory(dir.path());
    }
    ~CServerProcess() {
        // A failed check returns from the test at once, so this is what ends a server still
        // running then, before its directory is removed.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void SetEnv(const QString& name, const QString& value) { m_env.insert(name, value); }
    void Start(const QStringList& arguments) {
        m_process.setProcessEnvironment(m_env);
        m_process.start(TAVO_SERVER_BINARY, arguments);
    }
    QString Log() {
        // Reading empties the process's buffer, so the text is gathered in m_log; otherwise a line
        // read by one check would be lost to the next. Only standard output is collected.
        m_log += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_log;
    }
    bool WaitFor(const QString& text) {
        // Searches everything logged since the start, so a text that came before the call counts
        // too. To prove that something happened again, wait for a different text or count the
        // matches.
        return QTest::qWaitFor([&] { return Log().contains(text); }, kWait);
    }
    QProcess& Process() { return m_process; }

private:
    QProcessEnvironment m_env;
    QProcess m_process;
    QString m_log;
};

// Runs tavo-server with `arguments` to its end; standard output and error, and the exit code.
struct Ran {
    QString out;
    QString err;
    // Stays -1 when the process did not start or did not end in time, which no check here takes
    // for an expected code.
    int code = -1;
};

Ran Run(const QTemporaryDir& dir, const QStringList& arguments) {
    CServerProcess process(dir);
    process.Start(arguments);
    Ran ran;
    // Blocks without running the test's event loop. On a time-out the result keeps its defaults
    // and the destructor of `process` kills the child.
    if (!process.Process().waitForFinished(kWait))
        return ran;
    ran.out = QString::fromUtf8(process.Process().readAllStandardOutput());
    ran.err = QString::fromUtf8(process.Process().readAllStandardError());
    ran.code = process.Process().exitCode();
    return ran;
}

quint16 FreePort() {
    QTcpServer probe;
    // Port 0 lets the system choose. The probe stops listening when it goes out of scope, so the
    // number is known while nothing listens there yet.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestServerOperations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listingOutlivesTheService();
    void controlSocket();
    void checkConfig_data();
    void checkConfig();
    void toldSystemd();

private:
    QByteArray Show(quint16 port);

    // A member, because the directory is deleted with its QTemporaryDir and the certificate and
    // key files are used by later tests.
    QTemporaryDir m_pkiDir;
    test::TestPki m_pki;
};

void TestServerOperations::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    m_pki = test::TestPki::Make(QDir(m_pkiDir.path()));
    // If this fails, Qt Test runs none of the test functions, so they can rely on m_pki.
    QVERIFY2(m_pki.error.isEmpty(), qPrintable(m_pki.error));
    QFile::setPermissions(m_pki.keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QByteArray TestServerOperations::Show(quint16 port) {
    QNetworkAccessManager net;
    QNetworkRequest request(
        QUrl(QStringLiteral("https://127.0.0.1:%1/tavo_server.php?action=show").arg(port)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The test's own authority is the only one accepted for this request, so the service must
    // present a certificate that it vouches for.
    tls.setCaCertificates({m_pki.ca});
    request.setSslConfiguration(tls);
    QNetworkReply* reply = net.get(request);
    // A time-out gives an empty body, which matches no expected listing; the reply is then deleted
    // with `net`, its parent.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, kWait))
        return {};
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

// Started before the web service (a boot race), listed once it comes; listed again after the
// service lost the listing; renewing through an outage.
void TestServerOperations::listingOutlivesTheService() {
    QTemporaryDir dir;
    // Chosen before the service exists, because the server's configuration has to name the port
    // while nobody answers on it.
    const quint16 servicePort = FreePort();
    QFile conf(dir.filePath("tavo.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // Short intervals, so that retries and renewals come several times a second instead of using
    // up kWait.
    conf.write(QStringLiteral("service_base=https://127.0.0.1:%1/\nca_certificate=%2\nlisting_retry_ms=200\n"
                              "listing_renew_ms=500\nrequest_timeout_ms=5000\n")
                   .arg(servicePort)
                   .arg(m_pki.caFile)
                   .toUtf8());
    conf.close();
    CServerProcess server(dir);
    server.Start({"--public", "Wohnzimmer", "--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0"});
    // The service may start only after this line is logged: the check for "failed attempts" below
    // needs at least one failure.
    QVERIFY2(server.WaitFor("could not be listed"), qPrintable(server.Log()));

    webservice::Config config;
    config.httpsPort = servicePort;
    config.httpPort = -1;
    config.certificateFile = m_pki.certificateFile;
    config.keyFile = m_pki.keyFile;
    // Both services started in this test get the same `config`, so the second one opens the
    // database the first one left.
    config.databaseFile = dir.filePath("service.sqlite");
    auto service = std::make_unique<webservice::CService>(config, std::make_unique<CReachable>());
    QString error;
    QVERIFY2(service->Start(&error), qPrintable(error));
    QVERIFY2(server.WaitFor("listed as Wohnzimmer at 127.0.0.1"), qPrintable(server.Log()));
    // The number is left open, since it depends on how many retries fit in before the service was
    // up.
    QVERIFY(server.Log().contains(QRegularExpression("listed at 127.0.0.1 after \\d+ failed attempts")));
    QCOMPARE(Show(servicePort), QByteArray("Wohnzimmer-127.0.0.1_"));

    // The listing gone at the service (expired, say): the next renewal lists it anew.
    QNetworkAccessManager net;
    // The modulo brings 17 below kCheckRangeSize, the start shifts it into the accepted range, and
    // the product is a multiple of kCheckMultiplier.
    const QString check = QString::number((17 % service::kCheckRangeSize + service::kCheckRangeStart) *
                                          service::kCheckMultiplier);
    QNetworkRequest drop(
        QUrl(QStringLiteral("https://127.0.0.1:%1/tavo_server.php?action=delete&ip=127.0.0.1&pass=%2")
                 .arg(servicePort)
                 .arg(check)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({m_pki.ca});
    drop.setSslConfiguration(tls);
    QNetworkReply* reply = net.get(drop);
    QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, kWait));
    // Checked before the listing is asked for again; had the deletion not gone through, the old
    // listing would satisfy the next comparison without any renewal.
    QCOMPARE(reply->readAll(), QByteArray("0"));
    delete reply;
    // Each try sends a new request, until a renewal, due every 500 ms, has brought the listing
    // back.
    QTRY_COMPARE_WITH_TIMEOUT(Show(servicePort), QByteArray("Wohnzimmer-127.0.0.1_"), kWait);

    // An outage: logged once, and its end.
    service.reset();
    QVERIFY2(server.WaitFor("could not renew the listing"), qPrintable(server.Log()));
    service = std::make_unique<webservice::CService>(config, std::make_unique<CReachable>());
    QVERIFY2(service->Start(&error), qPrintable(error));
    QVERIFY2(server.WaitFor("renewed the listing after"), qPrintable(server.Log()));
    // Counts over the whole log, so a second notice at any time up to here fails the test.
    QCOMPARE(server.Log().count("could not renew the listing"), 1);

    ::kill(static_cast<pid_t>(server.Process().processId()), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains("listing removed"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    // The service is still running here, so the empty answer shows that the server withdrew its
    // listing before it ended.
    QCOMPARE(Show(servicePort), QByteArray(service::kShowEmpty.data()));
}

// The commands of standard input through the socket, for a server whose standard input is null.
void TestServerOperations::controlSocket() {
    QTemporaryDir dir;
    // The test does not create "run", so the server has to make the directory before it can put
    // its socket there.
    const QString path = dir.filePath("run/control.sock");
    CServerProcess server(dir);
    // Reading the null device gives end of input at once; the server must not take that as a
    // reason to stop.
    server.Process().setStandardInputFile(QProcess::nullDevice());
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0", "--control-socket", path});
    QVERIFY2(server.WaitFor("control socket " + path), qPrintable(server.Log()));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 0007, 0u); // others may not use it

    // The same binary acts as the client here: a second process passes one command to the running
    // server and prints the answer on its own standard output.
    Ran who = Run(dir, {"--control-socket", path, "--control", "/who"});
    QCOMPARE(who.code, 0);
    QCOMPARE(who.out, QString("Keine Clients angemeldet.\n"));
    Ran lock = Run(dir, {"--control-socket", path, "--control", "/lock all"});
    QCOMPARE(lock.out, QString("chat Der Server wurde für alle Spieler abgesperrt.\n"));
    Ran close = Run(dir, {"--control-socket", path, "--control", "/close"});
    QCOMPARE(close.code, 0);
    // The exit code and the removal of the socket file can be judged only once the process has
    // ended.
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    QCOMPARE(server.Process().exitCode(), 0);
    QVERIFY(!QFileInfo::exists(path));
    Ran none = Run(dir, {"--control-socket", path, "--control", "/who"});
    QCOMPARE(none.code, 2);
    QVERIFY(none.err.startsWith("tavo-server: no tavo-server answers at " + path));
}

void TestServerOperations::checkConfig_data() {
    QTest::addColumn<QString>("config");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err"); // a line standard error holds
    QTest::newRow("fine") << "host_name=Hausherr\nhome_page=https://tavo.example/\n" << 0 << "";
    // The misspelt key is reported on standard error, yet the exit code stays 0. DIR stands for
    // the test's directory, which does not exist yet when the rows are built.
    QTest::newRow("a key nobody knows is a warning")
        << "hots_name=Hausherr\n"
        << 0 << "tavo-server: warning: DIR/tavo.conf: hots_name is a key neither";
    QTest::newRow("a bad host name") << "host_name=X\n" << 2 << "tavo-server: host_name wants 2 to 19";
    QTest::newRow("a plain http service") << "service_base=http://tavo.example/\n"
                                          << 2 << "tavo-server: service_base wants an https address";
    QTest::newRow("a bad time limit") << "request_timeout_ms=soon\n"
                                      << 2 << "tavo-server: request_timeout_ms wants a number";
}

void TestServerOperations::checkConfig() {
    QFETCH(QString, config);
    QFETCH(int, code);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QFile conf(dir.filePath("tavo.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(config.toUtf8());
    conf.close();
    const Ran ran = Run(dir, {"--check-config"});
    QCOMPARE(ran.code, code);
    // replace() changes the string in place, so it works on a copy. Looking for a part of the text
    // leaves room for other lines on standard error.
    QVERIFY2(ran.err.contains(QString(err).replace("DIR", dir.path())), qPrintable(ran.err));
    // Holds in both directions: code 0 needs the closing "ok", and code 2 must not have it.
    QCOMPARE(ran.out.endsWith(": ok\n"), code == 0);
}

// Readiness after the ports are open, reload and stop, as Type=notify units expect.
void TestServerOperations::toldSystemd() {
    QTemporaryDir dir;
    // Created before the server starts, so that the socket is there when the first notice is sent.
    test::CNotifySocket notify(dir.filePath("notify"));
    CServerProcess server(dir);
    server.SetEnv("NOTIFY_SOCKET", notify.Path());
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0"});
    QTRY_VERIFY_WITH_TIMEOUT(notify.Received().contains("READY=1"), kWait);
    QVERIFY2(server.WaitFor("opened game port"), qPrintable(server.Log())); // may come after the notice
    ::kill(static_cast<pid_t>(server.Process().processId()), SIGHUP);
    QTRY_VERIFY_WITH_TIMEOUT(notify.Received().contains("RELOADING=1"), kWait);
    // Two in all: one from the start and one that ends the reload. A reload that never reported
    // itself finished would leave the count at 1.
    QTRY_COMPARE_WITH_TIMEOUT(notify.Received().count("READY=1"), 2, kWait);
    ::kill(static_cast<pid_t>(server.Process().processId()), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(notify.Received().contains("STOPPING=1"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    QCOMPARE(server.Process().exitCode(), 0);
}

// Needs no display, but still gives the event loop that the network, the timers and QProcess rely
// on.
QTEST_GUILESS_MAIN(TestServerOperations)
#include "tst_serveroperations.moc"
