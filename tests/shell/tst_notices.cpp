// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// No box waits inside network code: the server finishes its change, shows the notice without an
// event loop of its own, and goes on serving its clients while the notice is open.
#include "../net/netpeers.h"
#include "platform/userinterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace tavo;
using namespace tavo::test;

namespace {

constexpr int kWait = 10000;

// A host whose server notices are real message boxes.
class CNoticedCopy : public CCopy {
public:
    CQtUserInterface qt;
    CNoticeBoxes real{qt, CSettings()};
    void OnServerNotice(net::ServerNotice notice) override { real.ShowServerNotice(notice, {}); }
};

} // namespace

class TestNotices : public QObject {
    Q_OBJECT
private slots:
    void packetsArriveWhileANoticeIsOpen();
};

void TestNotices::packetsArriveWhileANoticeIsOpen() {
    CNoticedCopy host;
    QVERIFY(host.OpenServer());
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    host.game.SetPublicGame(true);
    host.game.SetComputerSpeed(100);

    host.server->StartGameWith(kBlue);
    // The command has returned while its box is still up: nothing waited for a person.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QString("TAVO [Computergeschwindigkeit]"));
    // The state was complete before the box came up.
    QVERIFY(host.game.State().g_onlineGame);
    QCOMPARE(host.game.State().g_computerSpeedMs, 500u);
    QCOMPARE(host.game.State().g_remoteTurnColour, int(kBlue));

    // The client plays and talks while the box is open; the server serves it meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_onlineGame && guest.game.State().g_turn[kBlue], kWait);
    guest.game.SetDieSource([] { return 3; });
    QVERIFY(guest.game.OnDiceBlue());
    guest.client->Send(net::msg::Say{"trotz der Box"});
    QTRY_VERIFY_WITH_TIMEOUT(host.ChatText().find("(Spieler2) trotz der Box") != std::string::npos, kWait);
    QCOMPARE(host.game.Cells().Die(kBlue), 3);
    QVERIFY(box->isVisible());
    box->accept();
}

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
