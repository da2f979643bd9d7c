// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hosting and joining from the windows, end to end on 127.0.0.1 with the reference web service: a
// public server found and probed in a guest's connect dialog, joins, a running game, the host's
// commands, a moderator, a checked rename, leaving and closing.
#include "../net/netpeers.h"
#include "../support/portprobe.h"
#include "../support/testpki.h"
#include "../support/whenmodal.h"
#include "lobby/addresshistory.h"
#include "lobby/connectdialog.h"
#include "lobby/nickdialog.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/playerlist.h"
#include "shell/windowparts.h"
#include "webservice/service.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tavo;
using namespace tavo::test;

namespace {

// Replaces whatever stands in the chat input and sends Return straight to that widget, so a line
// typed here does not depend on which of the four windows has the focus.
void Type(CGameDlg& window, const QString& line) {
    window.ChatInput()->setText(line);
    QTest::keyClick(window.ChatInput(), Qt::Key_Return);
}

// Searches the whole chat text and not just its last line. A wait on it proves something new only
// if the awaited text has not appeared in that window before, which is why each step of the test
// looks for a different sentence.
bool Shows(CGameDlg& window, const QString& text) {
    return window.ChatView()->toPlainText().contains(text);
}

} // namespace

// Holds a single slot because every step builds on the state left by the one before: the service
// must run before the settings can name its port, the server must be open before guests learn its
// ports, and the seats filled by the joins are the ones later started, kicked and renamed.
class TestHosting : public QObject {
    Q_OBJECT
private slots:
    void publicServerFromStartToClose();
};

void TestHosting::publicServerFromStartToClose() {
    QLoggingCategory::setFilterRules(QStringLiteral("tavo.webservice.info=false"));
    QTemporaryDir dir;
    const TestPki pki = TestPki::Make(QDir(dir.path()));
    QVERIFY2(pki.error.isEmpty(), qPrintable(pki.error));
    webservice::Config config;
    // Port 0 lets the system pick a free one, so the real port is known only after Start() and is
    // read back for the settings below.
    config.httpsPort = 0;
    config.httpPort = 0;
    config.certificateFile = pki.certificateFile;
    config.keyFile = pki.keyFile;
    config.databaseFile = dir.filePath("service.sqlite");
    // The lowest accepted count keeps the password hashing for the accounts and logins quick.
    config.pbkdf2Iterations = webservice::kMinPbkdf2Iterations;
    // Declared before the service so that it outlives it. It stays 0 until the host's server is
    // open and its info port is written here.
    quint16 probedPort = 0;
    webservice::CService service(config, std::make_unique<CPortProbe>(probedPort));
    QString error;
    QVERIFY2(service.Start(&error), qPrintable(error));
    for (const char* name : {"Bert", "Carl"})
        QCOMPARE(service.Accounts().Add(name, "geheim1", QByteArray(name) == "Bert"),
                 webservice::CAccounts::AddResult::Added);

    // All four windows share these settings. They need the authority's file because the service's
    // certificate comes from the test's own authority, which the system does not know.
    CSettings settings;
    settings.Set(setting::kServiceBase, QStringLiteral("https://127.0.0.1:%1/").arg(service.HttpsPort()));
    settings.Set(setting::kCaCertificate, pki.caFile);
    settings.Set(setting::kHomePage, "https://tavo.example/");
    CFakeLookup lookup;
    // Each window gets a directory of its own, so the address history read from homes[1] further
    // down can hold only what Bert's window stored. Both arrays are declared before the windows
    // that use them and so are destroyed after them.
    std::array<QTemporaryDir, 4> homes;
    std::array<CScriptedUserInterface, 4> ui;
    std::vector<std::unique_ptr<CGameDlg>> windows;
    for (int n = 0; n < 4; ++n) {
        windows.push_back(std::make_unique<CGameDlg>(ui[static_cast<std::size_t>(n)], settings,
                                                     homes[static_cast<std::size_t>(n)].path()));
        windows.back()->Parts().SetHostLookup(&lookup);
    }
    // Window numbers are not seat numbers. Window 0 hosts as "Spieler4", window 1 takes seat 1
    // (blue), window 2 seat 0 (red) and window 3 seat 2 (yellow).
    CGameDlg& host = *windows[0];
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    host.Parts().SetServerOptions(options);

    // The host opens a public server under a name of its choice.
    WhenModal<CNickDlg>([](CNickDlg* dialog) {
        // Only the server's name is filled in here; the login as Carl further down uses the same
        // dialog and also fills the password field, 1023.
        dialog->findChild<QLineEdit*>("1022")->setText("Wohnzimmer");
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    // The answer to the dialog is arranged before this command, because the server is expected to
    // exist as soon as the command returns.
    host.OnCommand(40034);
    QVERIFY(host.Server());
    // The system chose the port, so it can be passed on only now, and it has to be in place before
    // the wait below lets the service's probe run. With 0 the probe would find nothing and the
    // server would turn private.
    probedPort = host.Server()->InfoPort();
    QTRY_COMPARE_WITH_TIMEOUT(host.Console()->item(0)->text(),
                              QString("STATUS: SERVER -> MODUS: [öffentlich]"), 10000);
    for (int n = 1; n < 4; ++n) {
        windows[static_cast<std::size_t>(n)]->Parts().SetGamePort(host.Server()->GamePort());
        windows[static_cast<std::size_t>(n)]->Parts().SetInfoPort(host.Server()->InfoPort());
    }

    // Bert finds it in the connect dialog's list and joins with his registered name.
    CGameDlg& bert = *windows[1];
    WhenModal<CConnectDlg>([](CConnectDlg* dialog) {
        auto* list = dialog->findChild<QTreeWidget*>("1047");
        // The list is filled by a request to the service, so its rows count only once the refresh
        // has ended. The wait keeps events running inside the open dialog.
        QVERIFY(QTest::qWaitFor([&] { return !dialog->Refreshing(); }, 10000));
        // The database is new, so the server just opened must be the only entry.
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("Wohnzimmer"));
        QCOMPARE(list->topLevelItem(0)->text(1), QString("Spieler4"));
        QVERIFY(!list->topLevelItem(0)->icon(0).isNull());
        // An item's rectangle is given in viewport coordinates, so the click has to go to the
        // viewport and not to the tree itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        dialog->findChild<QCheckBox*>("1053")->click(); // not anonymous
        dialog->findChild<QLineEdit*>("1031")->setText("Bert");
        dialog->findChild<QLineEdit*>("1032")->setText("geheim1");
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    bert.OnCommand(40011);
    // There may be no client object yet when the polling starts, hence the null check before its
    // state is read.
    QTRY_VERIFY_WITH_TIMEOUT(bert.Client() && bert.Client()->GetState() == net::CGameClient::State::Connected,
                             10000);
    QCOMPARE(host.Game().State().g_playerName[1], std::string("Bert"));
    // Bert's account was added with the third argument true, and this right must have reached the
    // seat through the checked login.
    QVERIFY(host.Server()->Moderator(1));
    QCOMPARE(CAddressHistory(homes[1].path()).Read(), QStringList{"127.0.0.1"});

    // Two anonymous players follow: red, then yellow.
    for (int n = 2; n < 4; ++n) {
        // Each player is connected before the next one starts, so the seats are given out in a
        // fixed order: the lowest free one, 0, to the first and then 2, as 1 is Bert's.
        Type(*windows[static_cast<std::size_t>(n)], "/connect 127.0.0.1");
        QTRY_VERIFY_WITH_TIMEOUT(windows[static_cast<std::size_t>(n)]->Client() &&
                                     windows[static_cast<std::size_t>(n)]->Client()->GetState() ==
                                         net::CGameClient::State::Connected,
                                 10000);
    }
    CGameDlg& red = *windows[2];
    CGameDlg& yellow = *windows[3];
    QCOMPARE(host.Server()->ClientCount(), 3);
    QVERIFY(host.Server()->State(0) == net::CGameServer::SeatState::Admitted);
    QVERIFY(host.Server()->State(2) == net::CGameServer::SeatState::Admitted);

    // The game starts with blue; red is allowed and withdrawn, as all clients see.
    Type(host, "/start 1");
    QTRY_VERIFY_WITH_TIMEOUT(Shows(red, "Spiel wurde gestartet. Bert beginnt."), 10000);
    // The same command switches back and forth: the first call leaves Spieler1 only the chat, the
    // second lets him play again.
    host.OnCommand(40035);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(yellow, "Spieler1 kann jetzt nur noch chatten."), 10000);
    host.OnCommand(40035);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(yellow, "Spieler1 spielt jetzt auch mit."), 10000);

    // Locks, announced to everybody.
    host.OnCommand(40039);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(bert, "Der Server wurde für alle Spieler abgesperrt."), 10000);
    host.OnCommand(40039);
    host.OnCommand(40068);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(bert, "Der Server wurde für anonyme Spieler abgesperrt."), 10000);
    host.OnCommand(40068);

    // The moderator lists the addresses and kicks yellow.
    Type(bert, "/guru_who");
    QTRY_VERIFY_WITH_TIMEOUT(Shows(bert, "Angemeldete Clients:"), 10000);
    // The argument counts seats from 0 while the default names count from 1, so 2 removes
    // "Spieler3".
    Type(bert, "/guru_kick 2");
    QTRY_VERIFY_WITH_TIMEOUT(Shows(red, "Spieler3 wurde von Bert gekickt."), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(yellow.Client()->GetState(), net::CGameClient::State::Closed, 10000);

    // Red logs in as Carl while playing: the rename is checked and marked as a member's.
    WhenModal<CNickDlg>([](CNickDlg* dialog) {
        dialog->findChild<QLineEdit*>("1022")->setText("Carl");
        dialog->findChild<QLineEdit*>("1023")->setText("geheim1");
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    red.OnCommand(40030);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(bert, "Spieler1 heißt jetzt Carl [Member]"), 10000);
    // The "[Member]" mark belongs to the announcement only; the stored name is plain "Carl". No
    // wait is needed, as Bert's window has already shown the host's message.
    QCOMPARE(host.Game().State().g_playerName[0], std::string("Carl"));

    // The host kicks Carl, Bert leaves, and the host closes the server.
    host.OnCommand(40021);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(bert, "Carl wurde vom Server gekickt."), 10000);
    Type(bert, "/close");
    // Checked without waiting, since Bert's own window writes this line and resets his name while
    // handling the command. The host learns of it over the network, so its client count is polled.
    QVERIFY(Shows(bert, "Du hast das Spiel verlassen."));
    QCOMPARE(bert.Game().State().g_playerName[1], std::string("Spieler2"));
    QTRY_COMPARE_WITH_TIMEOUT(host.Server()->ClientCount(), 0, 10000);
    host.OnCommand(40016);
    QVERIFY(!host.Server());
    // The listing is removed without waiting in the menu command; its answer finishes the close.
    QTRY_COMPARE_WITH_TIMEOUT(host.Console()->item(0)->text(), QString("Der Server wurde geschlossen."),
                              10000);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(host.Game().State().g_playerName[static_cast<std::size_t>(c)],
                 std::string(kDefaultPlayerName[static_cast<std::size_t>(c)]));
    // The host's scripted interface records message boxes instead of showing them, so any failure
    // reported to the host during the run ends the test with its text.
    for (const auto& box : ui[0].boxes)
        QFAIL(qPrintable("unexpected box on the host: " + box.text));
}

QTEST_MAIN(TestHosting)
#include "tst_hosting.moc"
