// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The connect dialog: history, the server list with its probes, login validation, its results.
#include "../support/scripteduserinterface.h"
#include "lan/lan.h"
#include "lobby/addresshistory.h"
#include "lobby/connectdialog.h"
#include "lobby/lanlist.h"
#include "net/wire.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

using namespace tavo;
using namespace tavo::test;

namespace {

// An info port that answers every connection with a fixed 100-byte block and closes.
class CInfoPort : public QTcpServer {
public:
    // The text is padded with zero bytes to 100: "Gastgeber@" has 10 characters and gets 90 zeros.
    // It must not be longer than 100 bytes, or the block would no longer have its fixed size. The
    // loop empties the queue of waiting connections, and disconnectFromHost() closes a socket only
    // after the written bytes have gone out.
    explicit CInfoPort(const QByteArray& text) {
        connect(this, &QTcpServer::newConnection, this, [this, text] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                QByteArray block = text;
                block.append(100 - block.size(), '\0');
                socket->write(block);
                socket->disconnectFromHost();
            }
        });
        // Port 0 lets the system choose a free one, so tests do not collide; they read the number
        // from serverPort().
        listen(QHostAddress::LocalHost, 0);
    }
};

// A search of the local network that the test drives.
class CFakeBrowser : public lan::IBrowser {
public:
    // The callbacks that the dialog passes to Start(). A test calls them itself to play the
    // network: a server found, a server lost, the service there or not.
    Hooks hooks;
    int starts = 0;
    int stops = 0;
    void Start(Hooks h) override {
        hooks = std::move(h);
        ++starts;
    }
    // Dropping the callbacks lets a test see from the empty hooks that the search has ended.
    void Stop() override {
        hooks = {};
        ++stops;
    }
};

// A list fetch that calls back before it returns, so the dialog gets its answer while it is still
// inside its own call. With ok false it stands for a failed download.
CConnectDlg::ListFetch Answer(QByteArray answer, bool ok = true) {
    return [answer, ok](std::function<void(bool, const QByteArray&)> done) { done(ok, answer); };
}

} // namespace

// Each test builds its own dialog and points m_dir at a temporary directory before showing it, so
// no history is shared. Controls are found by number: 1023 is the address field, 1033 deletes the
// history, 1031 and 1032 are nickname and password, 3 refreshes or cancels, 1 connects.
class TestConnectDialog : public QObject {
    Q_OBJECT
private slots:
    void historyAndDelete();
    void serverListWithProbes_data();
    void serverListWithProbes();
    void emptyListOffersAServer();
    void listFailure();
    void failureShownOverTheOpenedDialog();
    void cancelStopsTheRefresh();
    void localNetworkBesideThePublicList();
    void noOfferWhileALocalServerIsShown();
    void loginValidation_data();
    void loginValidation();
};

void TestConnectDialog::historyAndDelete() {
    QTemporaryDir dir;
    // Two separate objects write one after the other, so the second entry must be added to what
    // the first has left in the directory.
    CAddressHistory(dir.path()).Add("alt.example");
    CAddressHistory(dir.path()).Add("neu.example");
    CScriptedUserInterface ui;
    CConnectDlg dialog(ui, CSettings{}, Answer("3"));
    dialog.m_dir = dir.path();
    // The answer "3" lists no servers, which can bring up the offer to open one. No keeps the
    // dialog open for the rest of the test.
    ui.answers = {MsgAnswer::No};
    dialog.show();
    auto* box = dialog.findChild<QComboBox*>("1023");
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), QString("neu.example")); // the last record is preselected
    auto* erase = dialog.findChild<QPushButton*>("1033");
    QVERIFY(erase->isEnabled());
    // One click empties the whole history, not just the selected address: the count goes from 2 to
    // 0, and the button turns itself off as nothing is left to delete.
    QTest::mouseClick(erase, Qt::LeftButton);
    QCOMPARE(box->count(), 0);
    QVERIFY(!erase->isEnabled());
    QVERIFY(CAddressHistory(dir.path()).Read().isEmpty());
}

// A "#" or "@" at the end of the info text is a mark on the server and not part of the names, so
// the expected players column comes without it.
void TestConnectDialog::serverListWithProbes_data() {
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("players");
    QTest::newRow("open") << QByteArray("Gastgeber  Anna") << "Gastgeber  Anna";
    QTest::newRow("registered only") << QByteArray("Gastgeber  Anna#") << "Gastgeber  Anna";
    QTest::newRow("locked") << QByteArray("Gastgeber@") << "Gastgeber";
}

void TestConnectDialog::serverListWithProbes() {
    QFETCH(QByteArray, info);
    QFETCH(QString, players);
    CInfoPort port(info);
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    // The second server does not answer: nothing listens there.
    CConnectDlg dialog(ui, CSettings{}, Answer("Wohnzimmer-127.0.0.1_Keller-127.0.0.2_"));
    dialog.m_dir = dir.path();
    dialog.m_infoPort = port.serverPort();
    dialog.show();
    // Waiting for the end of the refresh, not for the first row, makes the count meaningful: a
    // missing second row then means a failed probe and not one still running.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Refreshing(), 10000);
    auto* list = dialog.findChild<QTreeWidget*>("1047");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("Wohnzimmer"));
    QCOMPARE(list->topLevelItem(0)->text(1), players);
    QCOMPARE(dialog.findChild<QListWidget*>("1044")->count(), 1);
    QVERIFY(ui.boxes.empty());
    QCOMPARE(dialog.findChild<QPushButton*>("3")->text(), QString("Aktualisieren"));
    // A click puts the row's address into the field.
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(dialog.findChild<QComboBox*>("1023")->currentText(), QString("127.0.0.1"));
}

void TestConnectDialog::emptyListOffersAServer() {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    ui.answers = {MsgAnswer::Yes};
    CConnectDlg dialog(ui, CSettings{}, Answer("3"));
    dialog.m_dir = dir.path();
    QTimer::singleShot(5000, &dialog, &QDialog::reject); // never left hanging
    // exec() blocks in an event loop of its own, so the scripted Yes must be in place beforehand.
    // That answer ends the dialog with a result code of its own, which tells the caller to open a
    // public server.
    QCOMPARE(dialog.exec(), CConnectDlg::kOpenPublicServer);
    QCOMPARE(ui.boxes.size(), std::size_t(1));
    QCOMPARE(ui.boxes[0].caption, QString("TAVO [Serverliste]"));
    QCOMPARE(ui.boxes[0].text,
             QString("Es wurden keine aktiven, öffentlichen Server gefunden.\n\nMöchtest Du jetzt "
                     "selber einen Server starten?"));
}

void TestConnectDialog::listFailure() {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CConnectDlg dialog(ui, CSettings{}, Answer({}, false));
    dialog.m_dir = dir.path();
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(ui.boxes.size(), std::size_t(1), 5000); // the failure, and no question after it
    // The wait above ends with the first box. Another 50 ms of event processing gives a second,
    // queued one the chance to appear and be counted.
    QTest::qWait(50);
    QCOMPARE(ui.boxes.size(), std::size_t(1));
    QCOMPARE(ui.boxes[0].text,
             QString("Die Serverliste konnte nicht abgerufen werden.\n\nBitte prüfe nach, ob Du mit "
                     "dem Internet verbunden bist."));
    QVERIFY(!dialog.Refreshing());
}

// A fresh install has no service address: the list fails at once. The box used to come up while the
// dialog was still being shown, which stayed 100 x 30 pixels.
void TestConnectDialog::failureShownOverTheOpenedDialog() {
    // Notes the state of the dialog at the moment the box is raised. Looking after the wait would
    // prove nothing, since the dialog is on the screen by then in either case.
    class CWatchingUserInterface : public CScriptedUserInterface {
    public:
        QWidget* dialog = nullptr;
        bool visible = false;
        QSize size;
        void Notify(QWidget* parent, const QString& caption, const QString& text, MsgIcon icon,
                    std::function<void()> closed = {}) override {
            // The dialog's own window is on the screen, not still being shown.
            visible = dialog->windowHandle() && dialog->windowHandle()->isVisible();
            size = dialog->size();
            // The base class records the box, and the wait in the test depends on that count.
            CScriptedUserInterface::Notify(parent, caption, text, icon, std::move(closed));
        }
    } ui;
    QTemporaryDir dir;
    CConnectDlg dialog(ui, CSettings{}, Answer({}, false));
    // The dialog takes the interface in its constructor, so the pointer back can be set only
    // afterwards. It has to be there before show(), because Notify() uses it unchecked.
    ui.dialog = &dialog;
    dialog.m_dir = dir.path();
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(ui.boxes.size(), std::size_t(1), 5000);
    QVERIFY(ui.visible);
    // Measured against the layout's own minimum, not fixed numbers, because the size depends on
    // the fonts of the machine.
    QVERIFY2(ui.size.width() >= dialog.minimumSizeHint().width() &&
                 ui.size.height() >= dialog.minimumSizeHint().height(),
             qPrintable(QStringLiteral("%1 x %2").arg(ui.size.width()).arg(ui.size.height())));
    QCOMPARE(dialog.findChild<QPushButton*>("3")->text(), QString("Aktualisieren"));
}

// The fetch throws its callback away, so nothing but the button can end this refresh. The same
// button starts and cancels, and its text tells which of the two the next click does.
void TestConnectDialog::cancelStopsTheRefresh() {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CConnectDlg dialog(ui, CSettings{}, [](std::function<void(bool, const QByteArray&)>) {}); // never answers
    dialog.m_dir = dir.path();
    dialog.show();
    auto* refresh = dialog.findChild<QPushButton*>("3");
    QVERIFY(dialog.Refreshing());
    QCOMPARE(refresh->text(), QString("Abbrechen"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(!dialog.Refreshing());
    QCOMPARE(refresh->text(), QString("Aktualisieren"));
}

void TestConnectDialog::localNetworkBesideThePublicList() {
    CInfoPort keller("Gastgeber  Anna#");
    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
    // Read before close(), as serverPort() is 0 once the server no longer listens. The number then
    // belongs to a port where a connection is refused.
    const quint16 closedPort = gone.serverPort();
    gone.close();
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CFakeBrowser browser;
    CConnectDlg dialog(ui, CSettings{}, [](std::function<void(bool, const QByteArray&)>) {}); // never answers
    dialog.m_dir = dir.path();
    auto* list = dialog.findChild<CLanList*>("lanList");
    // isVisibleTo() asks whether the list would show if the dialog did. Plain isVisible() is false
    // before show() in any case and would prove nothing.
    QVERIFY(!list->isVisibleTo(&dialog)); // no search without a browser
    dialog.SetLanBrowser(&browser);
    dialog.show();
    QVERIFY(list->isVisible());
    // Giving the dialog a browser and then showing it starts the search exactly once.
    QCOMPARE(browser.starts, 1);

    // Shown once the info port has answered, with the players as it gives them.
    browser.hooks.found({"Keller", "127.0.0.1", net::kGamePort, keller.serverPort()});
    // The row is not there as soon as the hook returns: the probe of the info port has to come
    // back first, through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(list->Row("Keller"), 10000);
    QCOMPARE(list->Row("Keller")->text(1), QString("Gastgeber  Anna"));
    browser.hooks.found({"Dachboden", "127.0.0.1", 51300, keller.serverPort()});
    // Nothing in this test listens on 51300. The row appears on the info port's answer alone, and
    // the game port is merely carried along for the address.
    QTRY_VERIFY_WITH_TIMEOUT(list->Row("Dachboden"), 10000);
    // A click takes the address, with the port when it is not the game's own.
    const auto click = [&](const QString& name) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->Row(name)).center());
        return dialog.findChild<QComboBox*>("1023")->currentText();
    };
    // Announced with net::kGamePort, so the bare address is enough; 51300 differs from it and is
    // written after a colon.
    QCOMPARE(click("Keller"), QString("127.0.0.1"));
    QCOMPARE(click("Dachboden"), QString("127.0.0.1:51300"));
    // Found again where nothing answers any more: left out, as the public list leaves such a server.
    browser.hooks.found({"Dachboden", "127.0.0.1", 51300, closedPort});
    // The same name reported again is probed afresh, and the failed probe takes the existing row
    // away.
    QTRY_VERIFY_WITH_TIMEOUT(!list->Row("Dachboden"), 10000);
    browser.hooks.lost("Keller");
    // Checked without waiting: a lost server goes at once, with no probe in between.
    QCOMPARE(list->topLevelItemCount(), 0);

    auto* state = dialog.findChild<QLabel*>("lanState");
    browser.hooks.available(false);
    // A missing service is told in the label beside the list and not in a message box, and the
    // text goes when the service is back.
    QCOMPARE(state->text(), QString("Ohne den Avahi-Dienst keine Suche im lokalen Netzwerk."));
    browser.hooks.available(true);
    QVERIFY(state->text().isEmpty());
    QVERIFY(ui.boxes.empty());
    // The search runs only while the dialog is open.
    dialog.reject();
    QCOMPARE(browser.stops, 1);
    // The fake clears its hooks in Stop(), so this confirms that closing the dialog has reached
    // it.
    QVERIFY(!browser.hooks.found);
}

// No public server, but one on the local network: the dialog does not offer to open a server.
void TestConnectDialog::noOfferWhileALocalServerIsShown() {
    CInfoPort keller("Gastgeber");
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    // Were the question asked after all, this Yes would close the dialog, so the visibility check
    // at the end would fail as well as the one for boxes.
    ui.answers = {MsgAnswer::Yes};
    // Holds the dialog's callback so that the test decides when the public list answers. It is
    // declared before the dialog, whose fetch refers to it.
    std::function<void(bool, const QByteArray&)> answerList;
    CFakeBrowser browser; // outlives the dialog that searches with it
    CConnectDlg dialog(ui, CSettings{},
                       [&](std::function<void(bool, const QByteArray&)> done) { answerList = done; });
    dialog.m_dir = dir.path();
    dialog.SetLanBrowser(&browser);
    dialog.show();
    browser.hooks.found({"Keller", "127.0.0.1", net::kGamePort, keller.serverPort()});
    auto* list = dialog.findChild<CLanList*>("lanList");
    // Both are needed before going on: the local row has to be there first, as the case is about
    // that order, and calling an empty std::function would throw.
    QTRY_VERIFY_WITH_TIMEOUT(list->Row("Keller") && answerList, 10000);
    // The same answer that brings up the question in emptyListOffersAServer(); the local row is
    // what makes the difference.
    answerList(true, "3");
    QVERIFY(!dialog.Refreshing());
    QVERIFY(ui.boxes.empty());
    QVERIFY(dialog.isVisible());
}

void TestConnectDialog::loginValidation_data() {
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: accepted
    // Six letters, so the length is within bounds and the umlaut alone is to blame. The next rows
    // fall just short of a limit: one character where two are needed, and three where four are.
    QTest::newRow("umlaut") << "Jürgen"
                            << "geheim"
                            << "Ein Nickname darf keine Sonderzeichen enthalten.";
    QTest::newRow("one letter") << "A"
                                << "geheim"
                                << "Ein Nickname muß zwischen 2 und 20 Zeichen lang sein.";
    QTest::newRow("short password") << "Anna"
                                    << "abc"
                                    << "Ein Kennwort muss mindestens 4 Zeichen lang sein.";
    QTest::newRow("good") << "Anna"
                          << "geheim"
                          << "";
}

void TestConnectDialog::loginValidation() {
    QFETCH(QString, nick);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    ui.answers = {MsgAnswer::No};
    CConnectDlg dialog(ui, CSettings{}, Answer("3"));
    dialog.m_dir = dir.path();
    // Set before the dialog is shown, so that it asks for nickname and password; an anonymous
    // login would not put them to the test.
    dialog.m_anonymous = false;
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(ui.boxes.size(), std::size_t(1), 5000); // no server listed
    // The offer for the empty list has been counted and declined. Clearing it leaves the count
    // below to the login check alone.
    ui.boxes.clear();
    dialog.findChild<QLineEdit*>("1031")->setText(nick);
    dialog.findChild<QLineEdit*>("1032")->setText(password);
    dialog.findChild<QComboBox*>("1023")->setEditText("127.0.0.1");
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    if (message.isEmpty()) {
        // The entered values are read from the dialog's members once it has closed, as its caller
        // would do. The other rows go on to the message.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_address, QString("127.0.0.1"));
        QCOMPARE(dialog.m_nick, nick);
        QVERIFY(!dialog.m_anonymous);
        return;
    }
    QCOMPARE(ui.boxes.size(), std::size_t(1));
    QCOMPARE(ui.boxes[0].caption, QString("TAVO [Authentifizierung]"));
    QCOMPARE(ui.boxes[0].text, message);
    // A refused login keeps the dialog open, so the entry can be corrected.
    QVERIFY(dialog.isVisible());
}

// The test needs an event loop for timers and sockets as well as for widgets; the QApplication
// made here provides it.
QTEST_MAIN(TestConnectDialog)
#include "tst_connectdialog.moc"
