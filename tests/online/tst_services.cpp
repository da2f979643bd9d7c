// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The online services against a local HTTPS responder: the requests as sent, the answers as read,
// and what the player sees. Only 127.0.0.1 is ever asked.
#include "../net/netpeers.h"
#include "../support/testpki.h"
#include "game/gamesetup.h"
#include "online/onlineservices.h"
#include "online/servicecontract.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <map>

using namespace tavo;
using namespace tavo::test;

namespace {

// Answers GET requests by their script name with fixed bodies, and records what was asked.
class CResponder : public QObject {
public:
    std::map<QString, QByteArray> bodies; // by script name
    bool silent = false;                  // accept but never answer
    int unavailable = 0;                  // the first this many answer 503, as a failing database
    // Request targets in order of arrival, with leading slash and query and still percent-encoded.
    QStringList paths;
    // A request without the header adds nothing here, so an index need not match the one in paths.
    QStringList agents;

    // Returns false if a file cannot be opened or no port can be bound. Base() gives a usable
    // address only after this has succeeded, since the port is not known before.
    bool Listen(const TestPki& tls) {
        QFile cert(tls.certificateFile), key(tls.keyFile);
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
        // QSslKey has to be told the algorithm, so the key file must hold an elliptic curve key;
        // another kind would load as a null key.
        config.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
        m_server.setSslConfiguration(config);
        connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
            // Takes connections until none is pending, because several may be waiting when the
            // slot runs. The cast holds because QSslServer makes its sockets as QSslSocket.
            while (auto* socket = static_cast<QSslSocket*>(m_server.nextPendingConnection()))
                Serve(socket);
        });
        // Port 0 lets the system pick a free one, so test programs running side by side do not
        // collide.
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString Base() const { return QStringLiteral("https://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    // Serves one request per connection: it gathers bytes until the head is complete, notes path
    // and agent, answers and closes.
    void Serve(QSslSocket* socket) {
        // On the heap because the bytes may come in several readyRead signals, long after Serve
        // has returned. The disconnected handler frees it.
        auto* request = new QByteArray;
        connect(socket, &QSslSocket::disconnected, socket, [socket, request] {
            delete request;
            socket->deleteLater();
        });
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            // The blank line ends the head; until it has come, the bytes just pile up. A silent
            // responder also leaves here, before anything is recorded, so paths stays empty then.
            if (!request->contains("\r\n\r\n") || silent)
                return;
            const QList<QByteArray> lines = request->split('\n');
            // The request line reads like "GET /version.php HTTP/1.1", so the second word is the
            // target. value() gives an empty array instead of failing when there is none.
            const QByteArray path = lines[0].split(' ').value(1);
            paths << QString::fromLatin1(path);
            // Header names ignore case, hence the lowered comparison. "user-agent:" has 11
            // characters to skip, and trimmed() also drops the carriage return that splitting at
            // the line feed leaves behind.
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("user-agent:"))
                    agents << QString::fromLatin1(line.mid(11).trimmed());
            // "/tavo_points.php?name=Anna" becomes "tavo_points.php", the key used in bodies.
            const QString script = QString::fromLatin1(path.mid(1)).section('?', 0, 0);
            const auto body = bodies.find(script);
            const QByteArray content = body == bodies.end() ? QByteArray("nicht gefunden") : body->second;
            // The first test keeps the counter from going below 0. With 2, two requests fail and
            // the third gets its normal answer; a failure also goes before a 404.
            const bool failing = unavailable > 0 && unavailable-- > 0;
            socket->write((failing                ? QByteArray("HTTP/1.1 503 Service Unavailable\r\n")
                           : body == bodies.end() ? QByteArray("HTTP/1.1 404 Not Found\r\n")
                                                  : QByteArray("HTTP/1.1 200 OK\r\n")) +
                          "Content-Length: " + QByteArray::number(content.size()) +
                          "\r\nConnection: close\r\n\r\n" + content);
            // Closes only after the bytes still waiting have been written, so the answer is not
            // cut off.
            socket->disconnectFromHost();
        });
    }
    QSslServer m_server;
};

// Closes every box as a person does: after a while, with the event loop running meanwhile.
class CModalUserInterface : public CScriptedUserInterface {
public:
    // Boxes shown and not yet closed.
    int open = 0;
    // The highest value open has reached; above 1 means that boxes were stacked.
    int mostOpen = 0;
    // Returns at once, while the box counts as open for another 150 ms. The base class records it
    // but is not given the closed callback, which the timer calls instead.
    void Notify(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                std::function<void()> closed = {}) override {
        mostOpen = std::max(mostOpen, ++open);
        CScriptedUserInterface::Notify(parent, caption, text, icon);
        // The timer holds a bare this, so the object must live until open is back at 0; the test
        // using it waits for that.
        QTimer::singleShot(150, [this, closed = std::move(closed)] {
            // Counted down before the callback runs: closed may show the next box straight away,
            // and that one follows this box rather than lying on top of it.
            --open;
            if (closed)
                closed();
        });
    }
};

// Takes everything after the first question mark; a path without one gives an empty query.
QUrlQuery QueryOf(const QString& path) {
    return QUrlQuery(path.section('?', 1));
}

} // namespace

// Drives the fetcher and the online services against a local responder and compares both the
// requests it recorded and the boxes, chat lines and opened pages that result. Answers come
// through the event loop, so a test sets the bodies and the game state first, starts the action
// and then waits with QTRY macros. init builds a fresh set of objects before each row and cleanup
// takes it down, while the certificates are made once for the whole run.
class TestServices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestCarriesTheAgentAndEncodedQuery();
    void untrustedServiceIsNoAnswer();
    void timeLimitEndsARequest();
    void updateCheck_data();
    void updateCheck();
    void pointsOnlyForRegisteredPlayersWithAClient_data();
    void pointsOnlyForRegisteredPlayersWithAClient();
    void pointsReportRepeatedUntilAnswered_data();
    void pointsReportRepeatedUntilAnswered();
    void guestbookCheck_data();
    void guestbookCheck();
    void guestbookPage_data();
    void guestbookPage();
    void listingInsertAndDelete_data();
    void listingInsertAndDelete();
    void unreachableNameChecksLeaveTheHostStanding_data();
    void unreachableNameChecksLeaveTheHostStanding();

private:
    CSettings Settings(bool trusted = true) const;
    // Holds the certificate files that m_tls names by path. Declared before the other members, it
    // is destroyed after them.
    QTemporaryDir m_dir;
    TestPki m_tls;
    std::unique_ptr<CResponder> m_responder;
    std::unique_ptr<CCopy> m_copy;
    std::unique_ptr<online::CFetcher> m_fetcher;
    std::unique_ptr<CNoticeBoxes> m_boxes;
    std::unique_ptr<online::COnlineServices> m_services;
};

// Runs once before all tests, since Listen and Settings both read the files made here.
void TestServices::initTestCase() {
    m_tls = TestPki::Make(QDir(m_dir.path()));
    QVERIFY2(m_tls.error.isEmpty(), qPrintable(m_tls.error));
}

// Needs a responder that is already listening, because the service address contains its port.
// Without trusted the test authority is left out, and the responder's certificate cannot be
// verified.
CSettings TestServices::Settings(bool trusted) const {
    CSettings settings;
    settings.Set(setting::kServiceBase, m_responder->Base());
    settings.Set(setting::kGuestbookPage, "http://127.0.0.1:1/");
    settings.Set(setting::kDownloadPage, "https://tavo.example/download");
    if (trusted)
        settings.Set(setting::kCaCertificate, m_tls.caFile);
    // Shorter than the 5000 ms the tests wait, so a hanging request fails by its own limit before
    // the wait gives up.
    settings.Set(setting::kRequestTimeoutMs, "3000");
    return settings;
}

// The responder comes first as Settings() asks it for its address, and the services come last as
// they are handed the other objects.
void TestServices::init() {
    m_responder = std::make_unique<CResponder>();
    QVERIFY(m_responder->Listen(m_tls));
    m_copy = std::make_unique<CCopy>();
    m_fetcher = std::make_unique<online::CFetcher>(Settings());
    m_boxes = std::make_unique<CNoticeBoxes>(m_copy->ui, Settings());
    m_services =
        std::make_unique<online::COnlineServices>(m_copy->game, *m_copy, *m_boxes, *m_fetcher, Settings());
}

// Goes in the reverse order of init, so the services are gone before the objects they were given.
void TestServices::cleanup() {
    m_services.reset();
    m_boxes.reset();
    m_fetcher.reset();
    m_copy.reset();
    m_responder.reset();
}

void TestServices::requestCarriesTheAgentAndEncodedQuery() {
    bool answered = false;
    QByteArray body;
    m_responder->bodies["authuser.php"] = "x";
    // The callback writes to locals by reference, so the test has to stay in this function until
    // it has run. A failed request leaves answered false and lets the wait below run out.
    m_fetcher->FetchService(online::BuildRequest(service::kAuthUser, {{"name", "Anna"}, {"pass", "a&b #"}}),
                            [&](bool ok, const QByteArray& answer) {
                                answered = ok;
                                body = answer;
                            });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
    QCOMPARE(body, QByteArray("x"));
    // The escapes must arrive as BuildRequest wrote them: encoding them a second time would turn
    // %26 into %2526.
    QCOMPARE(m_responder->paths, QStringList{"/authuser.php?name=Anna&pass=a%26b%20%23"});
    // The length is given explicitly, so the header must equal exactly these 29 characters with
    // nothing behind them.
    QCOMPARE(m_responder->agents, QStringList{QString::fromLatin1(service::kClientId.data(), 29)});
}

void TestServices::untrustedServiceIsNoAnswer() {
    online::CFetcher untrusting(Settings(false));
    // A good answer lies ready, so the failure can only come from the certificate that this
    // fetcher does not know.
    m_responder->bodies["version.php"] = "TAVO098 #0001";
    // ok starts as true, so the final check passes only if the callback itself reported the
    // failure.
    bool done = false, ok = true;
    untrusting.FetchService("version.php", [&](bool answeredOk, const QByteArray&) {
        ok = answeredOk;
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QVERIFY(!ok);
}

void TestServices::timeLimitEndsARequest() {
    m_responder->silent = true;
    CSettings settings = Settings();
    // A fetcher of its own is made for this limit, as m_fetcher was already built with 3000 ms.
    settings.Set(setting::kRequestTimeoutMs, "300");
    online::CFetcher impatient(settings);
    bool done = false, ok = true;
    impatient.FetchService("version.php", [&](bool answeredOk, const QByteArray&) {
        ok = answeredOk;
        done = true;
    });
    // The responder keeps the connection open without a word, so it is the limit that ends the
    // request. The callback must still come, with ok false.
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QVERIFY(!ok);
}

void TestServices::updateCheck_data() {
    QTest::addColumn<QByteArray>("answer"); // empty: the script is missing
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opensDownload");
    QTest::newRow("same version") << QByteArray("TAVO098 #0001")
                                  << "Es wurde keine aktuellere Version gefunden." << false;
    QTest::newRow("newer version") << QByteArray("TAVO099 #0002")
                                   << "Es wurde eine aktuellere Version gefunden:\n\n\t  TAVO099 \n\nSoll "
                                      "die TAVO-Homepage geöffnet werden?"
                                   << true;
    // With no body set the responder answers 404, and the player is told the same as when no
    // connection can be made.
    QTest::newRow("unreachable") << QByteArray()
                                 << "Der Versions-Server ist momentan nicht erreichbar.\n\nBitte prüfe nach, "
                                    "ob Du mit dem Internet verbunden bist."
                                 << false;
}

void TestServices::updateCheck() {
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    QFETCH(bool, opensDownload);
    if (!answer.isEmpty())
        m_responder->bodies["version.php"] = answer;
    // Yes lies ready in every row, so a question asked without a newer version would open the page
    // and show up in urls.
    m_copy->ui.answers = {MsgAnswer::Yes};
    m_services->StartUpdateCheck();
    QTRY_COMPARE_WITH_TIMEOUT(m_copy->ui.boxes.size(), std::size_t(1), 5000);
    QCOMPARE(m_copy->ui.boxes[0].caption, QString("Update-Check"));
    QCOMPARE(m_copy->ui.boxes[0].text, text);
    QCOMPARE(m_copy->ui.urls.size(), std::size_t(opensDownload ? 1 : 0));
    if (opensDownload)
        QCOMPARE(m_copy->ui.urls[0], QUrl("https://tavo.example/download"));
}

// A report needs both conditions, so each of the other two rows breaks just one. "Spieler10" fails
// because it contains the default name "Spieler1".
void TestServices::pointsOnlyForRegisteredPlayersWithAClient_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("clientPlays");
    QTest::addColumn<bool>("reported");
    QTest::newRow("registered, a client plays") << "Anna" << true << true;
    QTest::newRow("anonymous name") << "Spieler10" << true << false;
    QTest::newRow("alone against the computer") << "Anna" << false << false;
}

void TestServices::pointsOnlyForRegisteredPlayersWithAClient() {
    QFETCH(QString, name);
    QFETCH(bool, clientPlays);
    QFETCH(bool, reported);
    auto& s = CGameSetup::State(m_copy->game);
    s.g_playerName[kGreen] = name.toStdString();
    s.g_remotePlays[1] = clientPlays;
    // Set directly instead of through InsertListing, so that paths holds nothing but the reports.
    // Its second group gives the 123 checked below.
    m_services->m_publicAddress = "84.123.4.5";
    m_responder->bodies["tavo_points.php"] = "ok";
    // Finishing reports the 30 given here, and the capture reports 2 by itself.
    m_services->FinishPointsWorker(kGreen, 30);
    m_services->CapturePointsWorker(kGreen);
    if (!reported) {
        // A request that must not come can only be shown by waiting a while and finding nothing.
        QTest::qWait(300);
        QVERIFY(m_responder->paths.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->paths.size(), 2, 5000);
    std::vector<QString> counts;
    for (const QString& path : m_responder->paths) {
        const QUrlQuery query = QueryOf(path);
        QCOMPARE(query.queryItemValue("name"), name);
        QCOMPARE(query.queryItemValue("ip"), QString("84.123.4.5"));
        QVERIFY(service::CheckValueFits(query.queryItemValue("pass").toULongLong(), 123));
        counts.push_back(query.queryItemValue("count"));
    }
    // The two requests are independent and may arrive in either order. Sorted as text, "2" comes
    // before "30".
    std::sort(counts.begin(), counts.end());
    QCOMPARE(counts, (std::vector<QString>{"2", "30"}));
}

// The window sends a report once; tavo-server sends one that got no answer (a 503) again.
void TestServices::pointsReportRepeatedUntilAnswered_data() {
    // The expected number is the smaller of attempts and failing + 1: with 5 attempts and 2
    // failures the third request is answered, with 3 attempts and 9 failures the third is the
    // last.
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("requests");
    QTest::newRow("once, the window's way") << 1 << 1 << 1;
    QTest::newRow("repeated until answered") << 5 << 2 << 3;
    QTest::newRow("given up after the last attempt") << 3 << 9 << 3;
}

void TestServices::pointsReportRepeatedUntilAnswered() {
    QFETCH(int, attempts);
    QFETCH(int, failing);
    QFETCH(int, requests);
    auto& s = CGameSetup::State(m_copy->game);
    s.g_playerName[kGreen] = "Anna";
    s.g_remotePlays[1] = true;
    m_services->m_publicAddress = "84.123.4.5";
    m_services->SetPointsAttempts(attempts, 10);
    m_responder->bodies["tavo_points.php"] = "0";
    m_responder->unavailable = failing;
    m_services->FinishPointsWorker(kGreen, 40);
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->paths.size(), requests, 5000);
    // Between two attempts no request is open although the report is still alive, so this wait
    // alone would not prove the end.
    QTRY_COMPARE_WITH_TIMEOUT(m_fetcher->Open(), std::size_t(0), 5000);
    // Answered or given up: no further attempt can come.
    QTRY_COMPARE_WITH_TIMEOUT(m_services->PointsReportsUnderWay(), 0, 5000);
    // Counted again after the report has ended, since the first wait could have been met just
    // before one more attempt.
    QCOMPARE(m_responder->paths.size(), requests);
    for (const QString& path : m_responder->paths)
        QCOMPARE(QueryOf(path).queryItemValue("count"), QString("40"));
}

void TestServices::guestbookCheck_data() {
    QTest::addColumn<QString>("redName");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("hostLine");
    QTest::addColumn<int>("noticeTo"); // -1: none
    // With red as "Spieler1" all four seats carry default names, so nothing is asked, although the
    // answer lying ready would say yes for everyone.
    QTest::newRow("all default names: not asked") << "Spieler1" << QByteArray("1111") << false << false << -1;
    // The last position is the host's own seat. The host sees a line in the local chat instead of
    // getting a notice.
    QTest::newRow("host has a new entry") << "Anna" << QByteArray("0001") << true << true << -1;
    // Only position 0 is given, and the missing ones read as no, so red alone is told.
    QTest::newRow("red has a new entry") << "Anna" << QByteArray("1") << true << false << 0;
}

void TestServices::guestbookCheck() {
    QFETCH(QString, redName);
    QFETCH(QByteArray, answer);
    QFETCH(bool, asked);
    QFETCH(bool, hostLine);
    QFETCH(int, noticeTo);
    CGameSetup::State(m_copy->game).g_playerName[kRed] = redName.toStdString();
    std::vector<std::pair<int, char>> sent; // seat and type of every notice
    // Stands in for the notice to a client and records the seat; it must be set before the timer
    // slot starts the request.
    m_services->m_tellSeat = [&sent](int seat) { sent.push_back({seat, 'V'}); };
    m_responder->bodies["tavo_gbcheck.php"] = answer;
    m_services->OnGuestbookTimer();
    if (!asked) {
        QTest::qWait(300);
        QVERIFY(m_responder->paths.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_responder->paths.size(), 1, 5000);
    QCOMPARE(m_responder->paths[0],
             "/tavo_gbcheck.php?name0=" + redName + "&name1=Spieler2&name2=Spieler3&name3=Spieler4");
    // The responder records the path before it answers, so a recorded request does not mean the
    // answer has been read. This waits for the effect the row expects.
    QTRY_VERIFY_WITH_TIMEOUT(hostLine ? !m_copy->chat.empty() : (noticeTo < 0 || !sent.empty()), 5000);
    if (hostLine)
        QCOMPARE(m_copy->chat.back().text, std::string("•Du hast eine neue Nachricht in deinem Gästebuch•"));
    // Comparing the whole list also shows that no other seat was told and red not twice.
    if (noticeTo >= 0)
        QCOMPARE(sent, (std::vector<std::pair<int, char>>{{noticeTo, 'V'}}));
}

void TestServices::guestbookPage_data() {
    QTest::addColumn<bool>("publicGame");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: the page opens
    QTest::newRow("private game") << false << "Anna"
                                  << "Der Server befindet sich im privaten Modus.\n\nDas Gästebuch "
                                     "dieses Spielers kann nicht aufgerufen werden.";
    QTest::newRow("anonymous name") << true << "Spieler2"
                                    << "Das Gästebuch dieses Spielers kann nicht aufgerufen "
                                       "werden.\n\nEs handelt sich um keinen registrierten "
                                       "Nicknamen.";
    // The name contains a default one but is not one itself, so its guestbook opens; the same name
    // earns no points.
    QTest::newRow("registered name") << true << "Spieler10"
                                     << "";
}

void TestServices::guestbookPage() {
    QFETCH(bool, publicGame);
    QFETCH(QString, name);
    QFETCH(QString, message);
    CGameSetup::State(m_copy->game).g_publicGame = publicGame;
    m_services->OpenGuestbookPage(name.toStdString());
    if (message.isEmpty()) {
        // Checked without waiting: the page or the message must be there when the call returns.
        QCOMPARE(m_copy->ui.urls, std::vector<QUrl>{QUrl("http://127.0.0.1:1/tavo_showgb.php?name=" + name)});
        return;
    }
    QCOMPARE(m_copy->ui.boxes.size(), std::size_t(1));
    QCOMPARE(m_copy->ui.boxes[0].caption, QString("TAVO [Gästebuch]"));
    QCOMPARE(m_copy->ui.boxes[0].text, message);
    QVERIFY(m_copy->ui.urls.empty());
}

void TestServices::listingInsertAndDelete_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("listed") << QByteArray("0") << 1;
    QTest::newRow("not reachable") << QByteArray("66") << 2;
    QTest::newRow("failed") << QByteArray("1") << 0;
}

void TestServices::listingInsertAndDelete() {
    QFETCH(QByteArray, answer);
    QFETCH(int, result);
    m_responder->bodies["tavo_server.php"] = answer;
    m_services->m_publicServerName = "Wohnzimmer";
    // -1 is none of the three results, so the wait cannot end before the callback has run.
    int got = -1;
    m_services->InsertListing("127.0.0.1", [&](int r) { got = r; });
    QTRY_COMPARE_WITH_TIMEOUT(got, result, 5000);
    const QUrlQuery query = QueryOf(m_responder->paths[0]);
    QCOMPARE(query.queryItemValue("action"), QString("insert"));
    QCOMPARE(query.queryItemValue("name"), QString("Wohnzimmer"));
    QVERIFY(service::CheckValueFits(query.queryItemValue("pass").toULongLong(), 0));
    // The address is kept only when the listing succeeded; otherwise it stays empty.
    QCOMPARE(m_services->m_publicAddress, result == 1 ? QString("127.0.0.1") : QString());
    bool removed = false;
    // The callback carries no result and runs in each row, so the delete counts as done even when
    // the service answers 66 or 1.
    m_services->DeleteListing([&] { removed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(removed, 5000);
    // Only the start is compared, as after a failed insert there is no kept address to expect
    // behind ip=.
    QVERIFY(m_responder->paths.last().startsWith("/tavo_server.php?action=delete&ip="));
}

// Two ways to be unreachable, each for a client joining by name and for one already seated who
// renames a hundred times.
void TestServices::unreachableNameChecksLeaveTheHostStanding_data() {
    QTest::addColumn<bool>("silent"); // the service answers never, or nothing listens at all
    QTest::addColumn<int>("renames"); // 0: a named client joins
    QTest::newRow("join, service answers too late") << true << 0;
    QTest::newRow("join, service stopped") << false << 0;
    QTest::newRow("renames, service answers too late") << true << 100;
    QTest::newRow("renames, service stopped") << false << 100;
}

// A check that cannot be made used to open a box inside the reply's signal and touch the seat after
// its nested loop; a rename flood stacked one box per request.
void TestServices::unreachableNameChecksLeaveTheHostStanding() {
    QFETCH(bool, silent);
    QFETCH(int, renames);
    CSettings settings = Settings();
    settings.Set(setting::kRequestTimeoutMs, "300");
    m_responder->silent = silent;
    if (!silent) {
        // Borrows a free port and gives it back at the end of the block, so that nothing listens
        // at the address and the connection is refused at once.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        settings.Set(setting::kServiceBase, QStringLiteral("https://127.0.0.1:%1/").arg(gone.serverPort()));
    }
    // These stand beside the objects from init, because they need the short limit, the other
    // address and boxes that stay open for a while.
    online::CFetcher fetcher(settings);
    CModalUserInterface modal;
    CNoticeBoxes boxes(modal, settings);
    online::COnlineServices services(m_copy->game, *m_copy, boxes, fetcher, settings);
    net::ServerOptions options;
    // With no pause demanded between renames, the loop below can send its hundred back to back.
    options.flood.renameIntervalMs = 0;
    QVERIFY(m_copy->OpenServer(options));
    CGameSetup::State(m_copy->game).g_publicGame = true;
    // Wired both ways: the server asks the services to check names, and the services are given the
    // server whose seats the outcome concerns.
    m_copy->server->SetNickChecks(&services);
    services.SetServer(m_copy->server.get());

    CRawPeer peer(m_copy->server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(peer.Records(), std::string("J"), 5000);
    if (renames == 0) {
        // A name that cannot be checked is not let in: the peer is disconnected and its seat is
        // free again.
        peer.SendBlock(20, "aaaaaaaaaaaaaaaaaaaa", "Anna");
        QTRY_COMPARE_WITH_TIMEOUT(peer.socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QCOMPARE(m_copy->server->ClientCount(), 0);
    } else {
        // A default name with an empty token is admitted although the service cannot be reached,
        // which gives the renames a seat to act on.
        peer.SendBlock(20, "", "Spieler2");
        QTRY_VERIFY_WITH_TIMEOUT(!peer.records.empty() && peer.records.back() == "W", 5000);
        for (int n = 0; n < renames; ++n)
            peer.SendBlock(5, "aaaaaaaaaaaaaaaaaaaa", "Bert" + std::to_string(n));
        // One connection keeps its order, so once this line is in the chat the server has read the
        // renames before it. The name shown with it is still the old one.
        peer.SendBlock(0, "fertig", "");
        QTRY_VERIFY_WITH_TIMEOUT(m_copy->ChatText().find("(Spieler2) fertig") != std::string::npos, 5000);
        QVERIFY(fetcher.Open() <= 1); // each request replaced the one before
    }
    // Once no check is pending for seat 1 and no request is open, no further failure can add a box
    // to the count.
    QTRY_VERIFY_WITH_TIMEOUT(!services.CheckPending(1) && fetcher.Open() == 0, 5000);
    // One box stands for the whole flood, not one for each rename.
    QTRY_COMPARE_WITH_TIMEOUT(modal.boxes.size(), std::size_t(1), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(modal.open, 0, 5000);
    // Gives whatever the closing of the box set off time to run before the host is examined.
    QTest::qWait(200);
    QCOMPARE(modal.mostOpen, 1);
    QCOMPARE(modal.boxes[0].text, QString("Die Datenbank ist momentan nicht erreichbar.\n\nBitte prüfe "
                                          "nach, ob Du mit dem Internet verbunden bist."));
    QVERIFY(m_copy->server->IsOpen());
    // After a join there is no seat left to look at. After the renames the client must still sit
    // there under its old name, since none of the new ones was confirmed.
    if (renames != 0) {
        QCOMPARE(m_copy->server->State(1), net::CGameServer::SeatState::Admitted);
        QCOMPARE(m_copy->game.State().g_playerName[1], std::string("Spieler2"));
    }
}

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
