// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Connections that end without a word: a link that goes silent, a network that goes down, a peer
// reset; and the player who comes back to its seat. Everything runs on 127.0.0.1.
#include "game/gamesetup.h"
#include "netpeers.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace tavo;
using namespace tavo::test;

namespace {

constexpr int kWait = 5000;
// Well above the client's deadline and the keep-alive's limit, for a machine whose cores are busy.
constexpr int kNoticeWait = 40000;
const std::string kLostLine = "Die Verbindung zum Server ist abgebrochen.";

bool Has(const CCopy& copy, const std::string& text) {
    return copy.ChatText().find(text) != std::string::npos;
}

// A raw client seated under `name`, from `from`; false when it was not admitted.
[[nodiscard]] bool SeatRaw(CRawPeer& peer, const std::string& name) {
    if (!QTest::qWaitFor([&] { return peer.Records() == "J"; }, kWait))
        return false;
    peer.SendBlock(20, "", name);
    return QTest::qWaitFor([&] { return !peer.records.empty() && peer.records.back() == "W"; }, kWait);
}

} // namespace

class TestLostConnection : public QObject {
    Q_OBJECT
private slots:
    void silentLinkIsNoticed_data();
    void silentLinkIsNoticed();
    void resetIsLostCloseIsNot_data();
    void resetIsLostCloseIsNot();
    void deadNetworkIsNoticed();
    void returningPlayer_data();
    void returningPlayer();
};

void TestLostConnection::silentLinkIsNoticed_data() {
    QTest::addColumn<bool>("endsTurn"); // else a chat line
    QTest::newRow("a chat line that does not come back") << false;
    QTest::newRow("the end of a turn that is not passed on") << true;
}

// The link goes silent; keep-alive probes still get their answer from the proxy's kernel. The
// client notices once the server owes it an answer, leaves the board unplayed, and comes back to
// its seat while the server still holds the old connection.
void TestLostConnection::silentLinkIsNoticed() {
    QFETCH(bool, endsTurn);
    CCopy host;
    QVERIFY(host.OpenServer());
    CProxy proxy(host.server->GamePort());
    CCopy guest;
    guest.client = std::make_unique<net::CGameClient>(guest.game, guest, guest.roster);
    // A name of its own: an anonymous player's name comes with the seat it is offered.
    guest.client->m_anonymous = false;
    guest.client->m_nickname = "Anna";
    guest.client->ConnectTo(QHostAddress::LocalHost, proxy.Port());
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, kWait);
    host.server->StartGameWith(kBlue);
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_turn[kBlue], kWait);

    proxy.silent = true;
    QElapsedTimer clock;
    clock.start();
    if (endsTurn)
        guest.client->Send(net::msg::TurnOver{false});
    else
        guest.client->Send(net::msg::Say{"Hallo?"});
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Closed, kNoticeWait);
    qInfo("the client noticed the silent link after %lld ms", static_cast<long long>(clock.elapsed()));
    QVERIFY(guest.client->Lost());
    QVERIFY(guest.ChatText().ends_with(kLostLine));
    QVERIFY(!Has(guest, "Der Server hat das Spiel beendet."));
    // Nothing is played on the leftover board as if it were still online.
    const GameState& st = guest.game.State();
    QVERIFY(st.connectionLost);
    QCOMPARE(st.g_netRole, std::uint16_t(kNotNetworked));
    QVERIFY(std::none_of(st.g_turn.begin(), st.g_turn.end(), [](bool t) { return t; }));
    QVERIFY(!guest.game.OnDice(kBlue));
    QVERIFY(!guest.game.OnDice(kRed));
    QVERIFY(guest.menu.back() == "disconnected");

    // The server still takes the old connection for alive; the player comes back all the same.
    QCOMPARE(host.server->State(kBlue), net::CGameServer::SeatState::Admitted);
    guest.client->ConnectTo(QHostAddress::LocalHost, host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(Has(guest, "Anna spielt jetzt auch mit."), kWait);
    QVERIFY(!guest.game.State().connectionLost);
    QVERIFY(host.game.State().g_remotePlays[kBlue]);
    QVERIFY(!host.game.State().g_computer[kBlue]);
    QCOMPARE(host.server->ClientCount(), 1);
}

void TestLostConnection::resetIsLostCloseIsNot_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<bool>("lost");
    QTest::newRow("the host closes the server") << QByteArray("close") << false;
    QTest::newRow("the host kicks the client") << QByteArray("kick") << false;
    QTest::newRow("the connection is reset") << QByteArray("reset") << true;
}

// A close is the host's choice and keeps its line; a reset is not and has a line of its own.
void TestLostConnection::resetIsLostCloseIsNot() {
    QFETCH(QByteArray, end);
    QFETCH(bool, lost);
    CCopy host;
    QVERIFY(host.OpenServer());
    CProxy proxy(host.server->GamePort());
    CCopy guest;
    guest.client = std::make_unique<net::CGameClient>(guest.game, guest, guest.roster);
    guest.client->ConnectTo(QHostAddress::LocalHost, proxy.Port());
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, kWait);
    if (end == "close")
        host.server->CloseServer();
    else if (end == "kick")
        host.server->RemoveClient(kBlue, true, -1);
    else
        proxy.Cut();
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Closed, kWait);
    QCOMPARE(guest.client->Lost(), lost);
    QVERIFY(guest.ChatText().ends_with(lost ? kLostLine : "Der Server hat das Spiel beendet."));
    // A closed game's board may be played on locally, as after any close; a lost one's may not.
    QCOMPARE(guest.game.State().connectionLost, lost);
    QCOMPARE(guest.game.State().g_turn[kRed], !lost);
    if (lost) {
        // The server's side was reset too: it takes the seat for lost, not left.
        QTRY_COMPARE_WITH_TIMEOUT(host.server->State(kBlue), net::CGameServer::SeatState::Free, kWait);
        QVERIFY(Has(host, "Spieler2 hat das Spiel verlassen."));
    }
}

// The network itself goes down: no reset, no FIN, no answer to anything. Both sides notice within
// the keep-alive's time, without a packet of the game. This needs a loopback of its own to take
// down (run-offline.sh makes one), so it is skipped elsewhere.
void TestLostConnection::deadNetworkIsNoticed() {
    if (qEnvironmentVariable("TAVO_OWN_LOOPBACK") != "1")
        QSKIP("needs a network namespace of its own: run through tests/net/run-offline.sh");
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    host.server->StartGameWith(kGreen);
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_onlineGame, kWait);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(QProcess::execute("ip", {"link", "set", "lo", "down"}), 0);
    qint64 serverNoticed = -1;
    qint64 clientNoticed = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (serverNoticed < 0 && host.server->State(kBlue) == net::CGameServer::SeatState::Free)
                serverNoticed = clock.elapsed();
            if (clientNoticed < 0 && guest.client->GetState() == net::CGameClient::State::Closed)
                clientNoticed = clock.elapsed();
            return serverNoticed >= 0 && clientNoticed >= 0;
        }(),
        kNoticeWait);
    QProcess::execute("ip", {"link", "set", "lo", "up"});
    qInfo("network down: the server noticed after %lld ms, the client after %lld ms",
          static_cast<long long>(serverNoticed), static_cast<long long>(clientNoticed));
    QVERIFY(guest.client->Lost());
    QVERIFY(guest.ChatText().ends_with(kLostLine));
    QVERIFY(Has(host, "Spieler2 hat das Spiel verlassen."));
    QVERIFY(host.game.State().g_computer[kBlue]);
}

void TestLostConnection::returningPlayer_data() {
    QTest::addColumn<QString>("name");   // the newcomer's
    QTest::addColumn<QString>("from");   // the newcomer's address
    QTest::addColumn<bool>("oldStands"); // the old connection was never noticed to end
    QTest::addColumn<bool>("gameRuns");  // a game runs while the player is away
    QTest::addColumn<int>("keepSeatMs"); // how long the server keeps the seat
    QTest::addColumn<int>("offered");    // the seat of the offer
    QTest::addColumn<int>("seated");     // the seat of the welcome
    QTest::addColumn<bool>("playsOn");

    // Anna plays blue from 127.0.0.2, Carl red from 127.0.0.1; yellow is free.
    QTest::newRow("the same player from the same address")
        << "Anna"
        << "127.0.0.2" << false << true << 300000 << int(kBlue) << int(kBlue) << true;
    QTest::newRow("the same player before a game")
        << "Anna"
        << "127.0.0.2" << false << false << 300000 << int(kBlue) << int(kBlue) << false;
    QTest::newRow("another player from that address")
        << "Bert"
        << "127.0.0.2" << false << true << 300000 << int(kBlue) << int(kBlue) << false;
    QTest::newRow("the same name from another address")
        << "Anna"
        << "127.0.0.3" << false << true << 300000 << int(kYellow) << int(kYellow) << false;
    QTest::newRow("too late: the seat is no longer kept")
        << "Anna"
        << "127.0.0.2" << false << true << 0 << int(kBlue) << int(kBlue) << false;
    QTest::newRow("another address too late")
        << "Dora"
        << "127.0.0.3" << false << true << 0 << int(kBlue) << int(kBlue) << false;
    QTest::newRow("back while the old connection seems to stand")
        << "Anna"
        << "127.0.0.2" << true << true << 300000 << int(kYellow) << int(kBlue) << true;
}

// Nothing new on the wire: the offer, the admission and a latecomer's state as ever,
// then what the host's "Spielen erlauben" sends.
void TestLostConnection::returningPlayer() {
    QFETCH(QString, name);
    QFETCH(QString, from);
    QFETCH(bool, oldStands);
    QFETCH(bool, gameRuns);
    QFETCH(int, keepSeatMs);
    QFETCH(int, offered);
    QFETCH(int, seated);
    QFETCH(bool, playsOn);
    CCopy host;
    net::ServerOptions options;
    options.keepSeatMs = keepSeatMs;
    QVERIFY(host.OpenServer(options));
    auto anna = std::make_unique<CRawPeer>(host.server->GamePort(), QHostAddress("127.0.0.2"));
    QVERIFY(SeatRaw(*anna, "Anna"));
    CCopy carl;
    carl.client = std::make_unique<net::CGameClient>(carl.game, carl, carl.roster);
    carl.client->m_anonymous = false;
    carl.client->m_nickname = "Carl";
    carl.client->ConnectTo(QHostAddress::LocalHost, host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(carl.client->GetState(), net::CGameClient::State::Connected, kWait);
    if (gameRuns) {
        host.server->StartGameWith(kRed);
        QTRY_VERIFY_WITH_TIMEOUT(carl.game.State().g_turn[kRed], kWait);
    }
    if (!oldStands) {
        ResetConnection(anna->socket);
        QTRY_VERIFY_WITH_TIMEOUT(Has(carl, "Anna hat das Spiel verlassen."), kWait);
        QVERIFY(host.game.State().g_computer[kBlue]); // the computer plays meanwhile
    }

    CRawPeer back(host.server->GamePort(), QHostAddress(from));
    QTRY_COMPARE_WITH_TIMEOUT(back.Records(), std::string("J"), kWait);
    QCOMPARE(int(back.headers[0].word[0]), offered);
    back.SendBlock(20, "", name.toStdString());
    QTRY_VERIFY_WITH_TIMEOUT(Has(carl, name.toStdString() + " hat das Spiel betreten."), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(std::find(back.records.begin(), back.records.end(), "W") != back.records.end(),
                             kWait);
    const auto welcome = std::find_if(back.headers.begin(), back.headers.end(),
                                      [](const net::PacketHeader& h) { return h.type == 'W'; });
    QCOMPARE(int(welcome->word[0]), seated);
    // A latecomer's state, the welcome last of the admission; an offered seat hears of the old
    // connection's end, as any seat in use does.
    const std::string admission =
        std::string(oldStands ? "J Z" : "J") + (gameRuns ? " M10 S P D R P D R P D R P D R W" : " M10 W");
    QVERIFY2(back.Records().rfind(admission, 0) == 0, back.Records().c_str());
    if (playsOn) {
        QTRY_VERIFY_WITH_TIMEOUT(Has(carl, "Anna spielt jetzt auch mit."), kWait);
        QVERIFY(back.Records().rfind(admission + " A", 0) == 0);
    }
    QCOMPARE(host.game.State().g_remotePlays[static_cast<std::size_t>(seated)], playsOn || !gameRuns);
    if (gameRuns)
        QCOMPARE(host.game.State().g_computer[static_cast<std::size_t>(seated)], !playsOn);
    if (oldStands) {
        // Nobody plays twice: the old connection was taken for dead and closed.
        QVERIFY(Has(carl, "Anna hat das Spiel verlassen."));
        QTRY_COMPARE_WITH_TIMEOUT(anna->socket.state(), QAbstractSocket::UnconnectedState, kWait);
        QCOMPARE(host.server->State(offered), net::CGameServer::SeatState::Free);
    }
    QCOMPARE(host.server->ClientCount(), 2);
}

QTEST_GUILESS_MAIN(TestLostConnection)
#include "tst_lostconnection.moc"
