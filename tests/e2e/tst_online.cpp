// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's online features against the real web service, both on 127.0.0.1 over HTTPS with a
// throw-away authority: update check, public listing, points and guestbook notices.
#include "../net/netpeers.h"
#include "../support/portprobe.h"
#include "../support/testpki.h"
#include "game/gamesetup.h"
#include "online/endpoints.h"
#include "online/fetch.h"
#include "online/onlineservices.h"
#include "online/servicecontract.h"
#include "webservice/service.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavo;
using namespace tavo::test;

// Each test gets a fresh service, database and host. init() prepares the configuration and the
// host's copy of the game, StartService() starts the service and builds the online objects on its
// ports, and OpenPublicServer() then opens a game server wired to those objects. That order is
// fixed, since each step uses what the previous one made. Tests poll for results because requests,
// probes and answers run through the event loop, and cleanup() takes everything down again.
class TestOnline : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void updateCheck_data();
    void updateCheck();
    void publicServerIsListedShownAndRemoved();
    void unreachableServerGoesPrivate();
    void pointsForRegisteredPlayersOnly();
    void guestbookNoticesReachHostAndSeat();
    void namedClientsAreChecked();

private:
    void StartService(const QString& version = {});
    void OpenPublicServer();
    CSettings Settings() const;

    // Lives as long as the whole run and holds the certificates as well as every test's database.
    QTemporaryDir m_dir;
    TestPki m_pki;
    quint16 m_probedPort = 0; // the info port the service dials; 0: nothing answers
    // The template for a test's service. StartService() works on a copy, so the version it fills
    // in does not stay here.
    webservice::Config m_config;
    std::unique_ptr<webservice::CService> m_service;
    std::unique_ptr<CCopy> m_host;
    std::unique_ptr<online::CFetcher> m_fetcher;
    std::unique_ptr<CNoticeBoxes> m_boxes;
    // Built from the host, the boxes and the fetcher, so it comes after them here and goes first
    // in cleanup().
    std::unique_ptr<online::COnlineServices> m_online;
};

void TestOnline::initTestCase() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    // The certificates are made once and shared by all tests, while the services that use them are
    // new each time.
    m_pki = TestPki::Make(QDir(m_dir.path()));
    QVERIFY2(m_pki.error.isEmpty(), qPrintable(m_pki.error));
}

void TestOnline::init() {
    // Starts from the defaults again, so that nothing set for one test carries over to the next.
    m_config = webservice::Config{};
    m_config.httpsPort = 0;
    m_config.httpPort = 0;
    m_config.certificateFile = m_pki.certificateFile;
    m_config.keyFile = m_pki.keyFile;
    // Every test and every data row gets its own file. The tag is appended after the suffix:
    // updateCheck with the row "newer" uses "updateCheck.sqlitenewer". Tests without data have a
    // null tag, which must not be passed on, hence the empty string.
    m_config.databaseFile =
        m_dir.filePath(QStringLiteral("%1.sqlite").arg(QTest::currentTestFunction()) +
                       QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : ""));
    QFile::remove(m_config.databaseFile);
    m_config.pbkdf2Iterations = webservice::kMinPbkdf2Iterations;
    // Far shorter than the tests' waits of ten seconds, so a probe that finds nothing reports its
    // failure while the test is still waiting for it.
    m_config.probeTimeoutMs = 1000;
    m_host = std::make_unique<CCopy>();
    m_probedPort = 0;
}

void TestOnline::cleanup() {
    // m_online goes first because it was built on the other objects. The service goes last, as the
    // fetcher and the game server talk to it.
    m_online.reset();
    m_boxes.reset();
    m_fetcher.reset();
    m_host.reset();
    m_service.reset();
}

// Starts the service and builds the client side against it. An empty version makes the service
// announce the first 13 characters of the game's own token, the same length as "TAVO099 #0002", so
// the update check finds nothing newer.
void TestOnline::StartService(const QString& version) {
    webservice::Config config = m_config;
    config.versionToken =
        version.isEmpty() ? QString::fromLatin1(service::kVersionToken.data(), 13) : version;
    m_service = std::make_unique<webservice::CService>(config, std::make_unique<CPortProbe>(m_probedPort));
    QString error;
    QVERIFY2(m_service->Start(&error), qPrintable(error));
    // Must follow Start(), because Settings() asks the running service for its ports.
    m_fetcher = std::make_unique<online::CFetcher>(Settings());
    m_boxes = std::make_unique<CNoticeBoxes>(m_host->ui, Settings());
    m_online =
        std::make_unique<online::COnlineServices>(m_host->game, *m_host, *m_boxes, *m_fetcher, Settings());
}

// Needs a started service: both ports are chosen by the system and read from it on every call. The
// game's requests go to the HTTPS port, while the guestbook page is given the plain HTTP one.
CSettings TestOnline::Settings() const {
    CSettings settings;
    settings.Set(setting::kServiceBase, QStringLiteral("https://127.0.0.1:%1/").arg(m_service->HttpsPort()));
    settings.Set(setting::kGuestbookPage, QStringLiteral("http://127.0.0.1:%1/").arg(m_service->HttpPort()));
    settings.Set(setting::kDownloadPage, "https://tavo.example/download");
    settings.Set(setting::kCaCertificate, m_pki.caFile);
    // Half of the usual wait in the tests, so a request that hangs has failed before the test
    // gives up.
    settings.Set(setting::kRequestTimeoutMs, "5000");
    return settings;
}

// A public server on 127.0.0.1 whose info port the service dials to test it.
void TestOnline::OpenPublicServer() {
    // Asks for a public game. The flag is not final: a failed probe sets it back to false, which
    // unreachableServerGoesPrivate checks.
    CGameSetup::State(m_host->game).g_publicGame = true;
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    m_host->server =
        std::make_unique<net::CGameServer>(m_host->game, *m_host, m_host->roster, m_host->lookup, options);
    // The server and the online services must know each other, and the public name must be set,
    // before OpenServer(), because opening already sends the listing request.
    m_host->server->SetListing(m_online.get());
    m_host->server->SetNickChecks(m_online.get());
    m_online->SetServer(m_host->server.get());
    m_online->m_publicServerName = "Wohnzimmer";
    QVERIFY(m_host->server->OpenServer());
    // The listing request is under way; the service dials this port when it arrives.
    m_probedPort = m_host->server->InfoPort();
}

void TestOnline::updateCheck_data() {
    QTest::addColumn<QString>("newest"); // "-": no service at all
    QTest::addColumn<QString>("text");
    // The empty version makes the service announce the game's own token.
    QTest::newRow("same") << ""
                          << "Es wurde keine aktuellere Version gefunden.";
    // The box shows "TAVO099 " with its trailing space, that is, the token up to but without
    // "#0002".
    QTest::newRow("newer")
        << "TAVO099 #0002"
        << "Es wurde eine aktuellere Version gefunden:\n\n\t  TAVO099 \n\nSoll die TAVO-Homepage "
           "geöffnet werden?";
    QTest::newRow("unreachable")
        << "-"
        << "Der Versions-Server ist momentan nicht erreichbar.\n\nBitte prüfe nach, ob Du mit "
           "dem Internet verbunden bist.";
}

void TestOnline::updateCheck() {
    QFETCH(QString, newest);
    QFETCH(QString, text);
    // The service is started even for the row "-", since Settings() needs its ports and the
    // remaining settings are kept.
    StartService(newest == "-" ? QString() : newest);
    if (newest == "-") {
        // The address of a service that is gone.
        CSettings gone = Settings();
        // Finds a port on which nothing listens: the system hands out a free one, its number is
        // noted, and the socket is closed. The number must be read before close(), as a closed
        // server reports port 0.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        gone.Set(setting::kServiceBase, QStringLiteral("https://127.0.0.1:%1/").arg(closed.serverPort()));
        closed.close();
        m_fetcher = std::make_unique<online::CFetcher>(gone);
        m_boxes = std::make_unique<CNoticeBoxes>(m_host->ui, gone);
        m_online =
            std::make_unique<online::COnlineServices>(m_host->game, *m_host, *m_boxes, *m_fetcher, gone);
    }
    // Yes is prepared for every row, but only the "newer" row asks a question. The last check
    // relies on this: one page is opened there and none in the others.
    m_host->ui.answers = {MsgAnswer::Yes};
    m_online->StartUpdateCheck();
    QTRY_COMPARE_WITH_TIMEOUT(m_host->ui.boxes.size(), std::size_t(1), 10000);
    QCOMPARE(m_host->ui.boxes[0].caption, QString("Update-Check"));
    QCOMPARE(m_host->ui.boxes[0].text, text);
    QCOMPARE(m_host->ui.urls.size(), std::size_t(newest.startsWith("TAVO099") ? 1 : 0));
}

void TestOnline::publicServerIsListedShownAndRemoved() {
    StartService();
    OpenPublicServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_host->console[0], std::string("STATUS: SERVER -> MODUS: [öffentlich]"),
                              10000);
    QCOMPARE(m_host->server->PublicAddress(), QString("127.0.0.1"));
    QCOMPARE(m_host->console[2], std::string(" -> IP#1   [Router]:   127.0.0.1"));
    QVERIFY(m_host->game.State().g_publicGame);

    // Empty means that no answer has come yet, which is what the wait below tests.
    QByteArray shown;
    m_fetcher->FetchService(online::BuildRequest(service::kServerList, {{"action", "show"}}),
                            [&](bool, const QByteArray& answer) { shown = answer; });
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
    const auto servers = online::ReadServerList(shown.toStdString());
    // The database belongs to this test alone, so exactly one server can be listed.
    QCOMPARE(servers.size(), std::size_t(1));
    QCOMPARE(servers[0].name, std::string("Wohnzimmer"));
    QCOMPARE(servers[0].address, std::string("127.0.0.1"));

    // Set by the callback once the removal is finished; asking for the list earlier could still
    // show the entry.
    bool removed = false;
    m_online->DeleteListing([&] { removed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(removed, 10000);
    // Without clearing, the next wait would end at once and the old list would be read again. Even
    // a list with no servers arrives as a non-empty answer, so the wait works for it too.
    shown.clear();
    m_fetcher->FetchService(online::BuildRequest(service::kServerList, {{"action", "show"}}),
                            [&](bool, const QByteArray& answer) { shown = answer; });
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
    QVERIFY(online::ReadServerList(shown.toStdString()).empty());
}

void TestOnline::unreachableServerGoesPrivate() {
    StartService();
    OpenPublicServer();
    m_probedPort = 0; // the probe, still to come, finds nothing answering
    // The failed probe is told to the host in a box. By then the game must have been made private,
    // so the flag and the console line are checked without further waiting.
    QTRY_COMPARE_WITH_TIMEOUT(m_host->ui.boxes.size(), std::size_t(1), 10000);
    QCOMPARE(m_host->ui.boxes[0].caption, QString("TAVO-Connect"));
    QVERIFY(m_host->ui.boxes[0].text.startsWith("Du befindest dich wahrscheinlich hinter einem Router."));
    QVERIFY(!m_host->game.State().g_publicGame);
    QCOMPARE(m_host->console[0], std::string("STATUS: SERVER -> MODUS: [privat]"));
}

void TestOnline::pointsForRegisteredPlayersOnly() {
    StartService();
    // The account must exist before the host logs in with it below.
    QCOMPARE(m_service->Accounts().Add("Anna", "geheim1", false), webservice::CAccounts::AddResult::Added);
    OpenPublicServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_host->console[0], std::string("STATUS: SERVER -> MODUS: [öffentlich]"),
                              10000);
    // The host takes the name with its login while listed, as its nickname change does.
    bool loggedIn = false;
    m_fetcher->FetchService(online::BuildRequest(service::kAuthUser, {{"name", "Anna"}, {"pass", "geheim1"}}),
                            [&](bool ok, const QByteArray& answer) {
                                // Success takes both a completed request and an answer that begins
                                // with the first 50 characters of the login marker, because a
                                // refused login is answered as well.
                                loggedIn =
                                    ok && answer.startsWith(QByteArray(service::kLoginMarker.data(), 50));
                            });
    QTRY_VERIFY_WITH_TIMEOUT(loggedIn, 10000);
    // Names and seats are written straight into the game's state, so the points can be tested
    // without playing a game or joining a client.
    auto& s = CGameSetup::State(m_host->game);
    s.g_playerName[kGreen] = "Anna";
    s.g_remotePlays[1] = true; // a client plays blue
    s.g_playerName[kBlue] = "Spieler2";
    m_online->CapturePointsWorker(kGreen);
    m_online->FinishPointsWorker(kGreen, 40);
    m_online->FinishPointsWorker(kBlue, 30); // anonymous: nothing
    // Reads the service's own accounts, so it sees what was really stored. The -1 tells a missing
    // account from one with no points.
    const auto points = [&] {
        for (const auto& entry : m_service->Accounts().List())
            if (entry.name == "Anna")
                return entry.points;
        return qint64(-1);
    };
    // The 40 for finishing and 2 for the captured worker make 42. Had blue's 30 been credited to
    // Anna, the sum would be 72.
    QTRY_COMPARE_WITH_TIMEOUT(points(), qint64(42), 10000);
    // Alone against the computer, even the host earns nothing.
    s.g_remotePlays[1] = false;
    m_online->CapturePointsWorker(kGreen);
    // Nothing is expected to happen, so there is no event to wait for. The fixed pause gives a
    // wrong request time to arrive before the points are read again.
    QTest::qWait(500);
    QCOMPARE(points(), qint64(42));
}

void TestOnline::guestbookNoticesReachHostAndSeat() {
    StartService();
    for (const char* name : {"Anna", "Bert"})
        QCOMPARE(m_service->Accounts().Add(name, "geheim1", false), webservice::CAccounts::AddResult::Added);
    OpenPublicServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_host->console[0], std::string("STATUS: SERVER -> MODUS: [öffentlich]"),
                              10000);
    // The variable's name is not its colour: this copy is given the blue seat.
    CCopy red;
    red.client = std::make_unique<net::CGameClient>(red.game, red, red.roster);
    red.client->m_anonymous = false;
    red.client->m_nickname = "Bert";
    // A named client of a public server needs the nickname checks, which are not here; seat it as
    // an anonymous one and give the seat its registered name on the server.
    QVERIFY(red.JoinAndWait(*m_host));
    auto& s = CGameSetup::State(m_host->game);
    // The notices go by the names in the host's game, so each must match an account that has a
    // guestbook entry.
    s.g_playerName[kGreen] = "Anna";
    s.g_playerName[kBlue] = "Bert"; // the client took blue
    // The first argument is the owner of the guestbook, the second the writer, so Anna and Bert
    // each have one new entry.
    QVERIFY(m_service->Guestbook().Add("Anna", "Gast", "Hallo Anna"));
    QVERIFY(m_service->Guestbook().Add("Bert", "Gast", "Hallo Bert"));
    // Called directly, so the test need not wait for the timer to fire.
    m_online->OnGuestbookTimer();
    // The host's notice must be its latest chat line; the check for an empty chat comes first
    // because back() needs an element.
    QTRY_VERIFY_WITH_TIMEOUT(!m_host->chat.empty() && m_host->chat.back().text ==
                                                          "•Du hast eine neue Nachricht in deinem Gästebuch•",
                             10000);
    // The seat's notice travels over the network and is therefore awaited separately from the
    // host's.
    QTRY_VERIFY_WITH_TIMEOUT(
        red.ChatText().find("•Du hast eine neue Nachricht in deinem Gästebuch•") != std::string::npos, 10000);
    // Reported once: the next tick brings nothing new.
    const std::size_t lines = m_host->chat.size();
    m_online->OnGuestbookTimer();
    QTest::qWait(500);
    QCOMPARE(m_host->chat.size(), lines);
}

// Logs in at the service as a player would and gives the token.
static std::string Login(online::CFetcher& fetcher, const std::string& name) {
    // The "-" stands for no answer yet, since an empty token already means that the login was
    // refused. Callers get an empty string in both cases, after a refusal and after ten seconds
    // without an answer.
    std::string token = "-";
    fetcher.FetchService(online::BuildRequest(service::kAuthUser, {{"name", name}, {"pass", "geheim1"}}),
                         [&](bool, const QByteArray& answer) {
                             token = online::ReadLogin(answer.toStdString()).value_or("");
                         });
    return QTest::qWaitFor([&] { return token != "-"; }, 10000) ? token : std::string();
}

void TestOnline::namedClientsAreChecked() {
    StartService();
    // The last argument decides about moderator rights: Bert has them and Carl does not, which the
    // checks after the join and after the rename tell apart.
    QCOMPARE(m_service->Accounts().Add("Bert", "geheim1", true), webservice::CAccounts::AddResult::Added);
    QCOMPARE(m_service->Accounts().Add("Carl", "geheim1", false), webservice::CAccounts::AddResult::Added);
    OpenPublicServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_host->console[0], std::string("STATUS: SERVER -> MODUS: [öffentlich]"),
                              10000);

    // A registered moderator with a good token is let in and may kick.
    CCopy bert;
    bert.client = std::make_unique<net::CGameClient>(bert.game, bert, bert.roster);
    bert.client->m_anonymous = false;
    bert.client->m_nickname = "Bert";
    // Name and token must be set before ConnectTo(), as the server has them checked while the
    // client joins.
    bert.client->m_authToken = Login(*m_fetcher, "Bert");
    QCOMPARE(bert.client->m_authToken.size(), std::size_t(20));
    bert.client->ConnectTo(QHostAddress::LocalHost, m_host->server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(bert.client->GetState(), net::CGameClient::State::Connected, 10000);
    QCOMPARE(m_host->game.State().g_playerName[1], std::string("Bert"));
    QVERIFY(m_host->server->Moderator(1));

    // A made-up token: removed without a word to the others.
    CCopy forger;
    forger.client = std::make_unique<net::CGameClient>(forger.game, forger, forger.roster);
    forger.client->m_anonymous = false;
    forger.client->m_nickname = "Carl";
    // As long as a real token, which has 20 characters, so it is refused for its content and not
    // for its length.
    forger.client->m_authToken = std::string(20, 'x');
    forger.client->ConnectTo(QHostAddress::LocalHost, m_host->server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(forger.client->GetState(), net::CGameClient::State::Closed, 10000);
    // Only Bert is left, so the refused client no longer holds a seat.
    QCOMPARE(m_host->server->ClientCount(), 1);
    // Has to come before the rename below, which puts Carl's name into the same chat text.
    QVERIFY(bert.ChatText().find("Carl") == std::string::npos);

    // A rename to a registered name with that name's token is checked and announced.
    bert.client->m_authToken = Login(*m_fetcher, "Carl");
    bert.client->RequestRename("Carl");
    QTRY_COMPARE_WITH_TIMEOUT(m_host->game.State().g_playerName[1], std::string("Carl"), 10000);
    QVERIFY(!m_host->server->Moderator(1)); // Carl is no moderator
    QTRY_VERIFY_WITH_TIMEOUT(bert.ChatText().find("Bert heißt jetzt Carl [Member]") != std::string::npos,
                             10000);
}

// The copies of the game run here without windows, so an application object without a GUI is
// enough and no display is needed.
QTEST_GUILESS_MAIN(TestOnline)
#include "tst_online.moc"
