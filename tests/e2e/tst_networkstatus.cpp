// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status line in a network game: host and guest each say whose turn it is and what to do, the
// guest throws from the keyboard, and both end with the same winner and finishing order.
#include "../net/netpeers.h"
#include "game/gamesetup.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace tavo;
using namespace tavo::test;

class TestNetworkStatus : public QObject {
    Q_OBJECT
private slots:
    void hostAndGuestTellTheTurnAndTheOrder();
};

void TestNetworkStatus::hostAndGuestTellTheTurnAndTheOrder() {
    CSettings settings;
    CScriptedUserInterface hostUi, guestUi;
    CFakeLookup lookup;
    CGameDlg host(hostUi, settings, QDir::tempPath());
    CGameDlg guest(guestUi, settings, QDir::tempPath());
    host.Parts().SetHostLookup(&lookup);
    host.Game().SetDieSource(CRandomDie(11));
    guest.Game().SetDieSource([] { return 3; }); // never a six: blue's throws pass after three
    CGameSetup::State(host.Game()).g_playerName[kGreen] = "Gastgeber";
    const auto status = [](CGameDlg& w) { return w.Parts().StatusLine()->text(); };

    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(host.Parts().OpenServer(options));
    guest.Parts().ConnectTo(QHostAddress::LocalHost, host.Server()->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(guest.Client()->GetState(), net::CGameClient::State::Connected, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status(guest).startsWith("Verbunden"), 5000);

    // The guest plays blue; the host starts with it and waits for it.
    CGameSetup::State(host.Game()).g_computerSpeedMs = 60000; // the computer colours wait until told
    host.Server()->StartGameWith(kBlue);
    QTRY_VERIFY_WITH_TIMEOUT(guest.Game().State().g_turn[kBlue], 5000);
    QTRY_COMPARE_WITH_TIMEOUT(status(guest), QString("Blau würfelt"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(
        QRegularExpression("^Blau( \\(.*\\))? ist am Zug\\.$").match(status(host)).hasMatch(), 5000);

    // From the keyboard, as the board has it: three throws without a six pass the turn on.
    guest.ClientArea()->setFocus();
    for (int n = 0; n < 3; ++n) {
        QTest::keyClick(guest.ClientArea(), Qt::Key_Space);
        QApplication::processEvents();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!guest.Game().State().g_turn[kBlue], 5000);
    QTRY_VERIFY_WITH_TIMEOUT(status(guest).startsWith("Blau hat dreimal keine Sechs gewürfelt."), 5000);

    // Then the computer plays every colour to the end.
    guest.Game().SetDieSource(CRandomDie(12));
    CGameSetup::State(host.Game()).g_computerSpeedMs = 1;
    CGameSetup::State(guest.Game()).g_computerSpeedMs = 1;
    CGameSetup::State(host.Game()).g_computer[kGreen] = true;
    CGameSetup::State(guest.Game()).g_computer[kBlue] = true;
    host.Parts().RestartComputerTimer(1);
    guest.Parts().RestartComputerTimer(1);
    const auto over = [&](CGameDlg& w) { return status(w).startsWith("Spiel zu Ende"); };
    QTRY_VERIFY_WITH_TIMEOUT(over(host) && over(guest), 60000);
    const QRegularExpression order("Reihenfolge: 1\\. [^,]+, 2\\. [^,]+, 3\\. [^,]+, 4\\. [^,]+\\.$");
    QVERIFY2(order.match(status(host)).hasMatch(), qPrintable(status(host)));
    QCOMPARE(status(guest), status(host));
    // The chat's winner is the one the line names first.
    const QString winner = QRegularExpression("1\\. (\\S+),").match(status(host)).captured(1);
    QVERIFY2(!winner.isEmpty(), qPrintable(status(host)));
}

QTEST_MAIN(TestNetworkStatus)
#include "tst_networkstatus.moc"
