// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two main windows in one process play a network game over 127.0.0.1, driven by their own timers.
#include "../net/netpeers.h"
#include "game/gamesetup.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/playerlist.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tavo;
using namespace tavo::test;

class TestTwoWindows : public QObject {
    Q_OBJECT
private slots:
    void hostAndGuestPlayToTheEnd();
    void guestComesBackAfterALostConnection();
};

void TestTwoWindows::hostAndGuestPlayToTheEnd() {
    CSettings settings;
    CScriptedUserInterface hostUi, guestUi;
    CFakeLookup lookup;
    CGameDlg host(hostUi, settings, QDir::tempPath());
    CGameDlg guest(guestUi, settings, QDir::tempPath());
    host.Parts().SetHostLookup(&lookup);
    host.Game().SetDieSource(CRandomDie(5));
    guest.Game().SetDieSource(CRandomDie(6));
    CGameSetup::State(host.Game()).g_playerName[kGreen] = "Gastgeber";

    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(host.Parts().OpenServer(options));
    QVERIFY(host.Action(40016)->isEnabled()); // "Server schließen"
    QCOMPARE(host.Console()->item(0)->text(), QString("STATUS: SERVER -> MODUS: [privat]"));
    guest.Parts().ConnectTo(QHostAddress::LocalHost, host.Server()->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(guest.Client()->GetState(), net::CGameClient::State::Connected, 5000);
    QVERIFY(guest.Action(40031)->isEnabled()); // "Verbindung trennen"
    QVERIFY(!guest.Action(40011)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(host.PlayerList()->count(), 2, 5000);
    QCOMPARE(guest.PlayerList()->count(), 2);
    QVERIFY(host.Action(40022)->isEnabled()); // kick blue
    QVERIFY(host.Action(40036)->isChecked()); // blue plays

    // Both let the computer play, quickly; the host starts with blue, the guest's colour.
    CGameSetup::State(host.Game()).g_computerSpeedMs = 1;
    CGameSetup::State(guest.Game()).g_computerSpeedMs = 1;
    host.Server()->StartGameWith(kBlue);
    CGameSetup::State(host.Game()).g_computer[kGreen] = true;
    QTRY_VERIFY_WITH_TIMEOUT(guest.Game().State().g_onlineGame, 5000);
    CGameSetup::State(guest.Game()).g_computer[kBlue] = true;
    guest.Parts().RestartComputerTimer(1);
    QVERIFY(!guest.Action(40001)->isEnabled()); // "Neu" during the online game

    const auto finished = [](CGameDlg& w) {
        const auto& f = w.Game().State().g_finished;
        return std::all_of(f.begin(), f.end(), [](bool v) { return v; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(finished(host) && finished(guest), 60000);
    QVERIFY(host.ChatView()->toPlainText().contains(" hat das Spiel gewonnen! Herzlichen Glückwunsch!"));
    QVERIFY(guest.ChatView()->toPlainText().contains("Alle Figuren wurden sicher ins Ziel gezogen!"));
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) {
            const int h = host.Game().Cells().Piece(c, i);
            const int g = guest.Game().Cells().Piece(c, i);
            QVERIFY2(h == g || (h >= 100 && g >= 100), "both show the piece home");
        }

    // The host leaves; the guest sees the server end the game.
    hostUi.answers = {MsgAnswer::Yes};
    host.close();
    QTRY_COMPARE_WITH_TIMEOUT(guest.Client()->GetState(), net::CGameClient::State::Closed, 5000);
    QVERIFY(guest.ChatView()->toPlainText().endsWith("Der Server hat das Spiel beendet."));
    QCOMPARE(guest.Game().State().g_playerName[kGreen], std::string("Spieler4"));
    QVERIFY(guest.Action(40011)->isEnabled());
}

// The link between the windows breaks mid-game: the guest says so, leaves its board unplayed and
// asks to come back; back under the same name, it gets its colour and plays on.
void TestTwoWindows::guestComesBackAfterALostConnection() {
    CSettings settings;
    CScriptedUserInterface hostUi, guestUi;
    CFakeLookup lookup;
    CGameDlg host(hostUi, settings, QDir::tempPath());
    CGameDlg guest(guestUi, settings, QDir::tempPath());
    host.Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(host.Parts().OpenServer(options));
    CProxy link(host.Server()->GamePort());
    guest.Parts().ConnectTo(QHostAddress::LocalHost, link.Port());
    QTRY_COMPARE_WITH_TIMEOUT(guest.Client()->GetState(), net::CGameClient::State::Connected, 5000);
    // The host plays green and begins; blue waits for its turn.
    host.Server()->StartGameWith(kGreen);
    QTRY_VERIFY_WITH_TIMEOUT(guest.Game().State().g_onlineGame, 5000);

    guestUi.answers = {MsgAnswer::No};
    link.Cut();
    QTRY_COMPARE_WITH_TIMEOUT(guest.Client()->GetState(), net::CGameClient::State::Closed, 5000);
    QVERIFY(guest.ChatView()->toPlainText().endsWith("Die Verbindung zum Server ist abgebrochen."));
    QVERIFY(!guest.ChatView()->toPlainText().contains("Der Server hat das Spiel beendet."));
    QVERIFY(!guestUi.boxes.empty());
    QCOMPARE(guestUi.boxes.back().caption, QString("TAVO [Onlinespiel]"));
    QVERIFY(guestUi.boxes.back().text.startsWith("Die Verbindung zum Server ist abgebrochen."));
    QCOMPARE(guestUi.boxes.back().buttons, MsgButtons::YesNo);
    // The board stays as it stood, and no die throws on it.
    guest.Parts().RefreshStatus();
    QVERIFY(guest.Parts().StatusLine()->text().startsWith("Die Verbindung zum Server ist abgebrochen."));
    guest.Parts().DieButton(kRed)->click();
    QVERIFY(guest.Parts().StatusLine()->text().startsWith("Das Spiel ist unterbrochen."));
    QCOMPARE(guest.Game().Cells().Die(kRed), 0);
    QVERIFY(guest.Action(40011)->isEnabled()); // "Verbinden mit Server..."
    QTRY_COMPARE_WITH_TIMEOUT(host.Server()->State(kBlue), net::CGameServer::SeatState::Free, 5000);
    QVERIFY(host.Game().State().g_computer[kBlue]); // the computer plays blue meanwhile

    guest.Parts().Reconnect();
    QTRY_COMPARE_WITH_TIMEOUT(guest.Client()->GetState(), net::CGameClient::State::Connected, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(guest.ChatView()->toPlainText().contains("Spieler2 spielt jetzt auch mit."),
                             5000);
    QTRY_VERIFY_WITH_TIMEOUT(host.Action(40036)->isChecked(), 5000); // "Spielen erlauben", blue
    QVERIFY(host.Game().State().g_remotePlays[kBlue]);
    QVERIFY(!host.Game().State().g_computer[kBlue]);
    QCOMPARE(guest.Game().State().g_playerName[kBlue], std::string("Spieler2"));
    QVERIFY(guest.Game().State().g_onlineGame);
    QVERIFY(!guest.Game().State().connectionLost);
}

QTEST_MAIN(TestTwoWindows)
#include "tst_twowindows.moc"
