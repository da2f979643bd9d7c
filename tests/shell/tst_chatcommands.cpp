// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chat input's commands over the three roles: alone, as the server, as a client.
#include "../net/netpeers.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;
using namespace tavo::test;

// Types one line into the chat input of a real game dialog and checks what the player gets: the
// message box asked, the end of the chat, and whether the input was emptied. The role decides the
// set-up. Alone, a single dialog without a server is used; as server or client, one dialog opens a
// server on the loopback address, a second one connects to it, and the line is typed on one of the
// two sides. Each dialog has its own scripted user interface, where its boxes can be read
// afterwards.
class TestChatCommands : public QObject {
    Q_OBJECT
private slots:
    void command_data();
    void command();
};

// An empty caption demands that no box appears, while an empty chatEnd leaves the chat unchecked.
void TestChatCommands::command_data() {
    QTest::addColumn<int>("role"); // 0 alone, 1 server, 2 client
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption"); // of the box asked, or empty
    QTest::addColumn<QString>("chatEnd"); // how the host's or the client's chat ends, or empty
    QTest::addColumn<bool>("cleared");

    QTest::newRow("alone: chat") << 0 << "hallo"
                                 << "TAVO [Fehler]"
                                 << "" << false;
    QTest::newRow("alone: empty line") << 0 << ""
                                       << "TAVO [Fehler]"
                                       << "" << false;
    QTest::newRow("alone: help") << 0 << "/?"
                                 << ""
                                 << "https://tavo.example/" << true;
    QTest::newRow("server: /open again") << 1 << "/open"
                                         << "TAVO-OPEN"
                                         << "" << true;
    // The smiley code becomes a picture, which plain text shows as the single character U+FFFC.
    QTest::newRow("server: chat") << 1 << "Hallo :)"
                                  << ""
                                  << "(Spieler4) Hallo \uFFFC" << true;
    QTest::newRow("server: empty line") << 1 << ""
                                        << ""
                                        << "" << false;
    QTest::newRow("server: capitals are no command") << 1 << "/OPEN"
                                                     << "TAVO [Fehler]"
                                                     << "" << false;
    QTest::newRow("server: /whoever is /who") << 1 << "/whoever"
                                              << ""
                                              << "Angemeldete Clients:\n127.0.0.1" << true;
    QTest::newRow("server: /closex is invalid") << 1 << "/closex"
                                                << "TAVO [Fehler]"
                                                << "" << false;
    QTest::newRow("server: /k 3") << 1 << "/k 3"
                                  << "Client-Kick"
                                  << "" << false;
    // The only guest sits at seat 1, as the row for /k 1 shows, so there is nobody at seat 2.
    QTest::newRow("server: /k2 free seat") << 1 << "/k2"
                                           << "Client-Kick"
                                           << "" << false;
    QTest::newRow("server: /kick too long") << 1 << "/kick"
                                            << ""
                                            << "" << false;
    // Seats count from 0 and the names from 1, so seat 1 is Spieler2.
    QTest::newRow("server: /k 1 kicks blue") << 1 << "/k 1"
                                             << ""
                                             << "Spieler2 wurde vom Server gekickt." << true;
    QTest::newRow("server: /start 12 too long") << 1 << "/start 12"
                                                << ""
                                                << "" << false;
    // A number past the last seat ends up as seat 3, so 7 lets Spieler4 begin.
    QTest::newRow("server: /start 7 green") << 1 << "/start 7"
                                            << ""
                                            << "Spiel wurde gestartet. Spieler4 beginnt." << true;
    QTest::newRow("server: /connect kept") << 1 << "/connect 127.0.0.1"
                                           << ""
                                           << "" << false;
    QTest::newRow("client: /who") << 2 << "/who"
                                  << "TAVO-Whois"
                                  << "" << false;
    QTest::newRow("client: /start does nothing") << 2 << "/start"
                                                 << ""
                                                 << "" << false;
    QTest::newRow("client: chat comes back") << 2 << "Moin"
                                             << ""
                                             << "(Spieler2) Moin" << true;
    // The missing rights bring no box, yet the line is taken from the input, unlike the ignored
    // /start.
    QTest::newRow("client: /guru_who without rights") << 2 << "/guru_who"
                                                      << ""
                                                      << "" << true;
    QTest::newRow("client: /cls") << 2 << "/cls"
                                  << ""
                                  << "" << true;
}

void TestChatCommands::command() {
    QFETCH(int, role);
    QFETCH(QString, line);
    QFETCH(QString, caption);
    QFETCH(QString, chatEnd);
    QFETCH(bool, cleared);
    QTemporaryDir dir;
    CSettings settings;
    settings.Set(setting::kHomePage, "https://tavo.example/");
    CScriptedUserInterface hostUi, guestUi;
    // Declared before the dialogs and so destroyed after them, which keeps the pointer given to
    // SetHostLookup valid for as long as host lives.
    CFakeLookup lookup;
    CGameDlg host(hostUi, settings, dir.path());
    CGameDlg guest(guestUi, settings, dir.path());
    host.Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the guest asks
    // GamePort() for the real one.
    options.gamePort = 0;
    options.infoPort = 0;
    host.Parts().SetServerOptions(options);
    // The server role needs the guest as well: /k 1 and /whoever have no one to act on without it.
    if (role >= 1) {
        QVERIFY(host.Parts().OpenServer());
        guest.Parts().ConnectTo(QHostAddress::LocalHost, host.Server()->GamePort());
        QTRY_COMPARE_WITH_TIMEOUT(guest.Client()->GetState(), net::CGameClient::State::Connected, 5000);
        // The two sides learn of the connection at different moments, so both are awaited before
        // anything is typed.
        QTRY_COMPARE_WITH_TIMEOUT(host.Server()->ClientCount(), 1, 5000);
    }
    // The dialog typed into and the interface checked must belong to the same side.
    CGameDlg& typing = role == 2 ? guest : host;
    CScriptedUserInterface& ui = role == 2 ? guestUi : hostUi;
    // Drops what connecting has written, so the chat holds only what follows the typed line.
    typing.ChatView()->clear();
    typing.ChatInput()->setText(line);
    QTest::keyClick(typing.ChatInput(), Qt::Key_Return);

    // The message picks boxes[0] only if there is one, since QVERIFY2 may evaluate it even when
    // the check passes.
    if (caption.isEmpty()) {
        QVERIFY2(ui.boxes.empty(), ui.boxes.empty() ? "" : qPrintable(ui.boxes[0].text));
    } else {
        QCOMPARE(ui.boxes.size(), std::size_t(1));
        QCOMPARE(ui.boxes[0].caption, caption);
    }
    // Chat lines can travel through the sockets first, so the text is polled while the event loop
    // runs.
    if (!chatEnd.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(typing.ChatView()->toPlainText().trimmed().endsWith(chatEnd),
                                  qPrintable(typing.ChatView()->toPlainText()), 5000);
    // An empty line leaves an empty input whatever the command does, so those rows count as
    // cleared.
    QCOMPARE(typing.ChatInput()->text().isEmpty(), cleared || line.isEmpty());
}

QTEST_MAIN(TestChatCommands)
#include "tst_chatcommands.moc"
