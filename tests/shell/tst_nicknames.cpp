// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The host's nickname change on a private server: the rules in their order, and the rename.
#include "../net/netpeers.h"
#include "lobby/nickdialog.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/playerlist.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavo;
using namespace tavo::test;

// Drives the host's rename through the real dialog and checks what the user and the game state see
// afterwards. Each data row supplies a name; the test opens a loopback server, sends the command,
// types the name and clicks. An empty caption in the row selects the success checks, otherwise the
// refusal checks run and the test ends there.
class TestNicknames : public QObject {
    Q_OBJECT
private slots:
    void hostRename_data();
    void hostRename();
};

void TestNicknames::hostRename_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // of the refusal, or empty
    QTest::addColumn<QString>("text");
    QTest::newRow("umlaut") << "Jürgen"
                            << "TAVO [Fehler]"
                            << "Ein Nickname darf keine Sonderzeichen enthalten.";
    // "!" is both too short and a forbidden character, so the expected text shows which rule is
    // tested first.
    QTest::newRow("one sign: characters first") << "!"
                                                << "TAVO [Fehler]"
                                                << "Ein Nickname darf keine Sonderzeichen enthalten.";
    QTest::newRow("one letter") << "A"
                                << "TAVO [Version 0.98]"
                                << "Ein Nickname muß mindestens 2 Zeichen lang sein.";
    // The host itself starts as "Spieler4", so even keeping the current name is refused.
    QTest::newRow("a default name") << "Spieler4"
                                    << "TAVO [Version 0.98]"
                                    << "Eine Änderung in schon angemeldete Nicknamen ist nicht möglich.";
    QTest::newRow("own name in other case")
        << "SPIELER4"
        << "TAVO [Version 0.98]"
        << "Eine Änderung in schon angemeldete Nicknamen ist nicht möglich.";
    QTest::newRow("valid") << "Spieler5"
                           << ""
                           << "";
}

void TestNicknames::hostRename() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CFakeLookup lookup;
    CGameDlg host(ui, CSettings{}, dir.path());
    host.Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(host.Parts().OpenServer(options));
    QTimer::singleShot(0, [name] {
        auto* dialog = qobject_cast<CNickDlg*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("1022")->setText(name);
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    host.OnCommand(40012);
    if (!caption.isEmpty()) {
        QCOMPARE(ui.boxes.size(), std::size_t(1));
        QCOMPARE(ui.boxes[0].caption, caption);
        QCOMPARE(ui.boxes[0].text, text);
        QCOMPARE(host.Game().State().g_playerName[kGreen], std::string("Spieler4"));
        return;
    }
    QVERIFY(ui.boxes.empty());
    QCOMPARE(host.Game().State().g_playerName[kGreen], std::string("Spieler5"));
    QVERIFY(host.ChatView()->toPlainText().endsWith("Spieler4 heißt jetzt Spieler5"));
    QCOMPARE(host.PlayerList()->item(0)->text(), QString("Spieler5"));
}

QTEST_MAIN(TestNicknames)
#include "tst_nicknames.moc"
