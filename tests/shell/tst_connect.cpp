// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Joining a server from the window: the attempt's steps and failures, the address history, leaving.
#include "../net/netpeers.h"
#include "lobby/addresshistory.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/playerlist.h"
#include "shell/windowparts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;
using namespace tavo::test;

// Two game windows run in one process: the host opens a server on the loopback address and the
// guest joins it. Each test starts a join, then lets the event loop run inside the QTRY macros
// until the client is connected or a message box has been recorded. Both windows use one temporary
// directory, so the tests read the address history back from there. The window fixture is rebuilt
// for each test function and data row, because Qt Test reuses a single object of this class.
class TestConnect : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void anonymousJoinRecordsTheAddressOnce();
    void failures_data();
    void failures();
    void disconnectLeavesAnOpenLocalGame();
    void progressLine();
    void historyRecords();
    void addressWithItsPort();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    CScriptedUserInterface m_hostUi, m_guestUi;
    // The windows hold a plain pointer to this, so it is declared before them and outlives them.
    CFakeLookup m_lookup;
    std::unique_ptr<CGameDlg> m_host, m_guest;
};

void TestConnect::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // The scripted interfaces are members that live through the whole run. Without this reset,
    // boxes from an earlier test would upset the checks on the number of boxes.
    m_hostUi = {};
    m_guestUi = {};
    CSettings settings;
    m_host = std::make_unique<CGameDlg>(m_hostUi, settings, m_dir->path());
    m_guest = std::make_unique<CGameDlg>(m_guestUi, settings, m_dir->path());
    m_host->Parts().SetHostLookup(&m_lookup);
    m_guest->Parts().SetHostLookup(&m_lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The port really
    // taken is read back from the server below and given to the guest.
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(m_host->Parts().OpenServer(options));
    m_guest->Parts().SetGamePort(m_host->Server()->GamePort());
}

// Both windows go while the interfaces and the lookup they refer to still exist. The directory
// stays until the next init() replaces it.
void TestConnect::cleanup() {
    m_guest.reset();
    m_host.reset();
}

void TestConnect::anonymousJoinRecordsTheAddressOnce() {
    m_lookup.names["spielhaus"] = "127.0.0.1";
    // Both spellings lead to the same server, yet they count as two addresses, since the history
    // keeps the text as entered.
    for (const char* address : {"spielhaus", "127.0.0.1"}) {
        m_guest->ChatInput()->setText(QString("/connect ") + address);
        QTest::keyClick(m_guest->ChatInput(), Qt::Key_Return);
        QVERIFY(m_guest->ChatInput()->text().isEmpty());
        // The join finishes in the event loop, so the client may not exist at first. The null
        // check has to come before the state is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_guest->Client() && m_guest->Client()->GetState() == net::CGameClient::State::Connected, 5000);
        QVERIFY(m_guestUi.boxes.empty());
        m_guest->Parts().Disconnect();
        // Waiting until the host has dropped the guest lets the next round begin with no client
        // left over.
        QTRY_COMPARE_WITH_TIMEOUT(m_host->Server()->ClientCount(), 0, 5000);
    }
    // Once more with the first address: no second record.
    m_guest->Parts().ConnectToServer("spielhaus");
    QTRY_VERIFY_WITH_TIMEOUT(
        m_guest->Client() && m_guest->Client()->GetState() == net::CGameClient::State::Connected, 5000);
    // Three joins leave two records, in the order of their first use.
    QCOMPARE(CAddressHistory(m_dir->path()).Read(), (QStringList{"spielhaus", "127.0.0.1"}));
}

void TestConnect::failures_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown name")
        << "nirgendwo" << false << "TAVO [Anmeldung fehlgeschlagen]"
        << "Der angegebene Server \"nirgendwo\"\nist nicht erreichbar oder existiert "
           "nicht.\n\nBitte überprüfe deine Eingabe auf Richtigkeit.";
    QTest::newRow("no game server there")
        << "closed" << false << "TAVO [Anmeldung fehlgeschlagen]"
        << "Die angegebene Server-Adresse \"127.0.0.1\" existiert,\nstellt jedoch "
           "keinen TAVO-Service zur Verfügung.\n\nBitte überprüfe deine Eingabe auf "
           "Richtigkeit.";
    // The address and port belong to the running host here, so the failure comes from the login
    // and not from the game server.
    QTest::newRow("login without a service")
        << "127.0.0.1" << true << "Update-Check"
        << "Der User-Server ist momentan nicht erreichbar.\n\nBitte prüfen nach, "
           "ob Du mit dem Internet verbunden bist.";
}

void TestConnect::failures() {
    QFETCH(QString, address);
    QFETCH(bool, login);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QString target = address;
    if (address == "closed") {
        // Listening briefly yields a port number that nobody serves after close(). The number must
        // be read before closing, because serverPort() returns 0 once the socket no longer
        // listens.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        m_guest->Parts().SetGamePort(gone.serverPort());
        gone.close();
        target = "127.0.0.1";
    }
    m_guest->Parts().m_login.anonymous = !login;
    m_guest->Parts().m_login.nickname = "Anna";
    m_guest->Parts().m_login.password = "geheim";
    m_guest->Parts().ConnectToServer(target);
    // Exactly one box is expected per failed attempt; a second one arriving with it would fail the
    // comparison.
    QTRY_COMPARE_WITH_TIMEOUT(m_guestUi.boxes.size(), std::size_t(1), 10000);
    QCOMPARE(m_guestUi.boxes[0].caption, caption);
    QCOMPARE(m_guestUi.boxes[0].text, text);
    QCOMPARE(m_guest->Console()->count(), 1);
    QCOMPARE(m_guest->Console()->item(0)->text(), QString("Verbindung konnte nicht hergestellt werden."));
    QVERIFY(!m_guest->Client());
    // A failed attempt leaves no record, so the history offers addresses that once worked.
    QVERIFY(CAddressHistory(m_dir->path()).Read().isEmpty());
}

void TestConnect::disconnectLeavesAnOpenLocalGame() {
    m_guest->Parts().ConnectToServer("127.0.0.1");
    QTRY_VERIFY_WITH_TIMEOUT(
        m_guest->Client() && m_guest->Client()->GetState() == net::CGameClient::State::Connected, 5000);
    QVERIFY(m_guest->Action(40031)->isEnabled());
    // The checks after this command do not wait: the guest's own window must be back in a local
    // game as soon as the command returns.
    m_guest->OnCommand(40031); // "Verbindung trennen"
    QVERIFY(m_guest->ChatView()->toPlainText().endsWith("Du hast das Spiel verlassen."));
    const auto& s = m_guest->Game().State();
    // All four turn flags together with the pending first throw describe the opening, in which no
    // colour has the turn yet.
    QCOMPARE(s.g_turn, (std::array<bool, 4>{true, true, true, true}));
    QVERIFY(s.g_firstThrowPending);
    QCOMPARE(int(s.g_netRole), int(kNotNetworked));
    QCOMPARE(s.g_playerName[kBlue], std::string("Spieler2"));
    QCOMPARE(m_guest->PlayerList()->count(), 0);
    QVERIFY(!m_guest->Action(40031)->isEnabled());
    QVERIFY(m_guest->Action(40011)->isEnabled());
    // The host learns of the departure through the socket, so this check needs the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(m_host->Server()->ClientCount(), 0, 5000);
}

void TestConnect::progressLine() {
    // Ticks are called directly, without a connection or timer. The bar has a cycle of 31: ticks 1
    // to 30 lengthen it, tick 31 leaves it as it is, and tick 32 starts again with one mark.
    for (int n = 1; n <= 30; ++n)
        m_guest->Parts().ConnectProgressTick();
    QCOMPARE(m_guest->Console()->item(2)->text(), "  " + QString(30, QChar(0xBB)));
    m_guest->Parts().ConnectProgressTick(); // the 31st tick shows nothing and starts again
    QCOMPARE(m_guest->Console()->item(2)->text(), "  " + QString(30, QChar(0xBB)));
    m_guest->Parts().ConnectProgressTick();
    QCOMPARE(m_guest->Console()->item(2)->text(), "  " + QString(1, QChar(0xBB)));
}

void TestConnect::historyRecords() {
    CAddressHistory history(m_dir->path());
    history.Add("spiel.example");
    history.Add("");
    history.Add(QString(100, 'x')); // too long for a record
    history.Add("Spiel.example");   // case counts
    history.Add("spiel.example");
    QCOMPARE(history.Read(), (QStringList{"spiel.example", "Spiel.example"}));
    QFile file(history.Path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Two records of 100 bytes each make 200.
    QCOMPARE(bytes.size(), 200);
    // "spiel.example" has 13 characters, so 87 zero bytes fill up its record. A text of 100
    // characters would leave no room for a zero.
    QCOMPARE(bytes.mid(13, 87), QByteArray(87, '\0'));
    file.close();
    history.Delete();
    QVERIFY(history.Read().isEmpty());
}

// A server on a port of its own, as the local network's list shows it: host:port.
void TestConnect::addressWithItsPort() {
    const QString port = QString::number(m_host->Server()->GamePort());
    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
    // With a dead default port, the join can succeed only if the port in the address is the one
    // used.
    m_guest->Parts().SetGamePort(gone.serverPort()); // the default port has nothing
    gone.close();
    m_lookup.names["spielhaus"] = "127.0.0.1";
    m_guest->Parts().ConnectToServer("spielhaus:" + port);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_guest->Client() && m_guest->Client()->GetState() == net::CGameClient::State::Connected, 5000);
    QVERIFY(m_guestUi.boxes.empty());
    // The record keeps the port, so choosing it from the history later leads to the same server.
    QCOMPARE(CAddressHistory(m_dir->path()).Read(), QStringList{"spielhaus:" + port});
    m_guest->Parts().Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(m_host->Server()->ClientCount(), 0, 5000);
    // A failure names the address as it was given.
    m_guest->Parts().ConnectToServer("nirgendwo:" + port);
    QTRY_COMPARE_WITH_TIMEOUT(m_guestUi.boxes.size(), std::size_t(1), 10000);
    QVERIFY(m_guestUi.boxes[0].text.startsWith("Der angegebene Server \"nirgendwo:" + port + "\""));
}

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
