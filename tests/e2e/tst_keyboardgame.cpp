// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A whole network game played by two windows from the keyboard alone, never a click: the host opens
// its server and sets the computer's pace, the guest connects through the connect dialog, both throw
// and move by keys and chat in between, over 127.0.0.1.
#include "../net/netpeers.h"
#include "game/die.h"
#include "lobby/connectdialog.h"
#include "lobby/lobbyids.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/statsdialog.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <numeric>

using namespace tavo;
using namespace tavo::test;

namespace {

QString Status(CGameDlg& w) {
    return w.Parts().StatusLine()->text();
}

std::array<int, 4> Faces(CGameDlg& w) {
    return {w.DieFace(0), w.DieFace(1), w.DieFace(2), w.DieFace(3)};
}

// The colour a key of this window acts for now, or -1.
int Acting(CGameDlg& w) {
    return w.Parts().BoardKeys().ActingColour(Faces(w));
}

bool Over(CGameDlg& w) {
    return Status(w).startsWith("Spiel zu Ende");
}

int Throws(CGameDlg& w) {
    const auto& n = w.Game().State().g_throwCount;
    return std::accumulate(n.begin(), n.end(), 0);
}

// A key as the keyboard delivers it: to the focus of the window the player looks at.
void Press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QApplication::activeWindow() != window.window()) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

// Answers the dialog that opens next from the keyboard; a step that fails closes it, so that the
// test ends instead of waiting on it.
template <typename Dialog, typename Step> void ByKeys(Step step) {
    // Looks for the dialog until it is open: the key that opens it is still to be pressed.
    auto* look = new QTimer;
    look->setInterval(10);
    QObject::connect(look, &QTimer::timeout, [look, step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look->stop();
        look->deleteLater();
        dialog->activateWindow();
        if (QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 10000))
            step(dialog);
        else
            qWarning() << "active:" << QApplication::activeWindow()
                       << "focus:" << QApplication::focusWidget();
        if (dialog->isVisible()) {
            dialog->reject();
            QFAIL("the dialog was not answered from the keyboard");
        }
    });
    look->start();
}

// Tab through a dialog until `target` has the focus, as a person does.
void TabTo(QWidget& dialog, QWidget* target) {
    for (int n = 0; n < 40 && QApplication::focusWidget() != target; ++n)
        Press(dialog, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
}

// Types a chat line and sends it, then goes back to the board; nothing is thrown or moved meanwhile.
void Chat(CGameDlg& w, const QString& line) {
    const int throws = Throws(w);
    Press(w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.ChatInput());
    QTest::keyClicks(w.ChatInput(), line);
    Press(w, Qt::Key_Return);
    QVERIFY(w.ChatInput()->text().isEmpty());
    Press(w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.ClientArea());
    QCOMPARE(Throws(w), throws);
}

} // namespace

class TestKeyboardGame : public QObject {
    Q_OBJECT
private slots:
    void wholeNetworkGameByKeysAlone();
};

void TestKeyboardGame::wholeNetworkGameByKeysAlone() {
    QTemporaryDir hostDir, guestDir;
    CSettings settings;
    CScriptedUserInterface hostUi, guestUi;
    CFakeLookup lookup;
    CGameDlg host(hostUi, settings, hostDir.path());
    CGameDlg guest(guestUi, settings, guestDir.path());
    for (CGameDlg* w : {&host, &guest})
        w->Parts().SetHostLookup(&lookup);
    host.Game().SetDieSource(CRandomDie(2604));
    guest.Game().SetDieSource(CRandomDie(2605));
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    host.Parts().SetServerOptions(options);
    host.show();
    guest.show();

    // The host: "Server öffnen [privat]", and the computer quick in "Spieler/Statistik...".
    Press(host, Qt::Key_O, Qt::AltModifier);
    QVERIFY(host.Server());
    ByKeys<CStatsDlg>([](CStatsDlg* dialog) {
        auto* speed = dialog->findChild<QLineEdit*>(QString::number(CStatsDlg::kSpeedField));
        TabTo(*dialog, speed);
        Press(*dialog, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(speed, "5");
        Press(*dialog, Qt::Key_Return);
    });
    Press(host, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(host.Game().State().g_computerSpeedMs, 5u);

    // The guest: "Verbinden mit Server...", the address typed, Return.
    const QString address = QString("127.0.0.1:%1").arg(host.Server()->GamePort());
    ByKeys<CConnectDlg>([address](CConnectDlg* dialog) {
        auto* field = dialog->findChild<QComboBox*>(QString::number(lobby::kAddressBox));
        TabTo(*dialog, field);
        QTest::keyClicks(QApplication::focusWidget(), address);
        Press(*dialog, Qt::Key_Return);
    });
    Press(guest, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(host.Server()->ClientCount(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(Status(guest).startsWith("Verbunden"), 10000);

    // A word before the game; then the host starts it, red beginning.
    Chat(guest, "Hallo, 1 2 3 und los!");
    QTRY_VERIFY_WITH_TIMEOUT(host.ChatView()->toPlainText().contains("Hallo, 1 2 3 und los!"), 10000);
    Press(host, Qt::Key_1, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(guest.Game().State().g_onlineGame, 10000);
    QVERIFY(host.Game().State().g_onlineGame);

    int moves = 0;
    int throws = 0;
    bool chattedInGame = false;
    for (int step = 0; step < 50000 && !(Over(host) && Over(guest)); ++step) {
        // Somebody here can act, or the game is over: the computer and the packets take their time.
        QTRY_VERIFY_WITH_TIMEOUT(Acting(host) >= 0 || Acting(guest) >= 0 || (Over(host) && Over(guest)),
                                 60000);
        for (CGameDlg* w : {&host, &guest}) {
            if (Acting(*w) < 0)
                continue;
            if (!chattedInGame && w == &guest && moves > 10) {
                // In the middle of its own turn the guest says something; the turn waits for it.
                Chat(guest, "Gleich bin ich dran ... 4 5 6");
                QTRY_VERIFY_WITH_TIMEOUT(
                    host.ChatView()->toPlainText().contains("Gleich bin ich dran ... 4 5 6"), 10000);
                chattedInGame = true;
            }
            if (Status(*w).contains("eine Figur ziehen")) {
                for (int k = Qt::Key_1; k <= Qt::Key_4 && Status(*w).contains("eine Figur ziehen"); ++k)
                    Press(*w, k);
                ++moves;
            } else {
                Press(*w, Qt::Key_Space);
                ++throws;
            }
            QApplication::processEvents();
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(Over(host) && Over(guest), 60000);
    QVERIFY(chattedInGame);
    QVERIFY2(moves > 20, qPrintable(QString::number(moves)));
    QVERIFY(throws > moves);
    for (CGameDlg* w : {&host, &guest}) {
        const auto& f = w->Game().State().g_finished;
        QVERIFY(std::all_of(f.begin(), f.end(), [](bool v) { return v; }));
    }
    QCOMPARE(Status(guest), Status(host));
    QVERIFY(guest.ChatView()->toPlainText().contains("Gleich bin ich dran ... 4 5 6"));
}

QTEST_MAIN(TestKeyboardGame)
#include "tst_keyboardgame.moc"
