// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Messages that say what is wrong: a web service address that is not set is named as the setting,
// a connection attempt to a silent server ends after its limit, and "Verbindung trennen" gives it up.
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "lobby/connectdialog.h"
#include "net/hostlookup.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <memory>

using namespace tavo;
using namespace tavo::test;

namespace {

// Answers a name only when told to; a dotted address names itself.
class CHeldLookup : public net::IHostLookup {
public:
    int LookUpAddress(const QString&, ReverseAnswer) override { return 0; }
    bool LookUpOwnAddresses(OwnAnswer) override { return false; }
    void LookUpName(const QString& name, OwnAnswer answer) override {
        if (hold)
            held = std::move(answer);
        else
            answer(true, {name});
    }
    bool hold = false;
    OwnAnswer held;
};

// A loopback port that never answers a connection: its one-place queue is taken, so the kernel drops
// every further request to connect.
class CSilentPort {
public:
    CSilentPort() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(m_listener, 0);
        socklen_t size = sizeof at;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size);
        port = ntohs(at.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&at), sizeof at);
    }
    ~CSilentPort() {
        ::close(m_filler);
        ::close(m_listener);
    }
    quint16 port = 0;

private:
    int m_listener = -1;
    int m_filler = -1;
};

} // namespace

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void serviceNotSet_data();
    void serviceNotSet();
    void aSilentServerEndsAtTheLimit();
    void disconnectGivesUpAnAttempt();
    void refusedClicksAreExplainedUnderTheBoard();
};

void TestMessages::serviceNotSet_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("contains");
    QTest::addColumn<QStringList>("lacks");
    const QString setting = "Sie wird unter „Einstellungen > Online-Dienst...“ eingestellt.";
    QTest::newRow("update check") << cmd::kUpdateCheck << ""
                                  << "Update-Check"
                                  << QStringList{"Der Update-Check braucht die Adresse des Web-Dienstes",
                                                 setting}
                                  << QStringList{"Internet"};
    QTest::newRow("public server, no e-mail") << cmd::kOpenPublicServer << ""
                                              << "TAVO [Server öffnen]"
                                              << QStringList{"Fehler beim Initialisieren. Code: 100", setting,
                                                             "Ein privater Server geht auch ohne."}
                                              << QStringList{"eMail an:"};
    QTest::newRow("public server, an e-mail")
        << cmd::kOpenPublicServer << "hilfe@tavo.example"
        << "TAVO [Server öffnen]" << QStringList{setting, "\n\nBitte eMail an: hilfe@tavo.example"}
        << QStringList{};
    QTest::newRow("server list") << cmd::kConnect << ""
                                 << "TAVO [Serverliste]"
                                 << QStringList{"Die Liste der öffentlichen Server braucht", setting,
                                                "Mit einer Adresse, die Du kennst"}
                                 << QStringList{"Internet"};
}

void TestMessages::serviceNotSet() {
    QFETCH(int, command);
    QFETCH(QString, email);
    QFETCH(QString, caption);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, lacks);
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CSettings settings;
    settings.Set(setting::kSupportEmail, email);
    CGameDlg window(ui, settings, dir.path());
    if (command == cmd::kConnect)
        QTimer::singleShot(0, [&] {
            // The list fails as soon as the dialog shows; then the dialog is left.
            QTRY_VERIFY(!ui.boxes.empty());
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    window.OnCommand(command);
    QTRY_VERIFY(!ui.boxes.empty());
    QCOMPARE(ui.boxes[0].caption, caption);
    for (const QString& part : contains)
        QVERIFY2(ui.boxes[0].text.contains(part), qPrintable(ui.boxes[0].text));
    for (const QString& part : lacks)
        QVERIFY2(!ui.boxes[0].text.contains(part), qPrintable(ui.boxes[0].text));
}

void TestMessages::aSilentServerEndsAtTheLimit() {
    CSilentPort silent;
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CSettings settings;
    settings.Set(setting::kConnectTimeoutMs, "300");
    CGameDlg window(ui, settings, dir.path());
    CHeldLookup lookup;
    window.Parts().SetHostLookup(&lookup);
    window.Parts().SetGamePort(silent.port);
    window.Parts().ConnectToServer("127.0.0.1");
    QVERIFY(window.Action(cmd::kDisconnect)->isEnabled()); // the way out while it waits
    QTRY_VERIFY_WITH_TIMEOUT(!ui.boxes.empty(), 10000);
    QCOMPARE(ui.boxes[0].caption, QString("TAVO [Anmeldung fehlgeschlagen]"));
    QCOMPARE(window.Console()->item(0)->text(), QString("Verbindung konnte nicht hergestellt werden."));
    QVERIFY(!window.Action(cmd::kDisconnect)->isEnabled());
    QVERIFY(!window.Client());
}

void TestMessages::disconnectGivesUpAnAttempt() {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, dir.path());
    CHeldLookup lookup;
    lookup.hold = true;
    window.Parts().SetHostLookup(&lookup);
    window.Parts().ConnectToServer("spielhaus");
    QVERIFY(lookup.held);
    window.OnCommand(cmd::kDisconnect);
    QCOMPARE(window.Console()->item(0)->text(), QString("Verbindungsversuch abgebrochen."));
    QVERIFY(!window.Action(cmd::kDisconnect)->isEnabled());
    QVERIFY(window.Action(cmd::kConnect)->isEnabled());
    // The answer that comes late finds the attempt given up: no connection, no message.
    lookup.held(true, {"127.0.0.1"});
    QTest::qWait(50);
    QVERIFY(ui.boxes.empty());
    QVERIFY(!window.Client());
    QCOMPARE(window.Console()->item(0)->text(), QString("Verbindungsversuch abgebrochen."));
}

// The mouse as a newcomer uses it: the wrong die, a piece that cannot move, a piece at home.
void TestMessages::refusedClicksAreExplainedUnderTheBoard() {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::deque<int> dice{6, 5};
    window.Game().SetDieSource([&dice] {
        const int d = dice.front();
        dice.pop_front();
        return d;
    });
    const auto status = [&window] { return window.Parts().StatusLine()->text(); };
    QTest::mouseClick(window.DieButton(kRed), Qt::LeftButton);
    QTRY_COMPARE(status(), QString("Rot: Sechs – noch einmal würfeln"));
    QTest::mouseClick(window.DieButton(kBlue), Qt::LeftButton);
    QTRY_COMPARE(status(), QString("Blau ist nicht am Zug, sondern Rot. Rot: Sechs – noch einmal würfeln"));
    // A 5 moves the piece on red's start; a click on red's house explains why nothing comes out.
    QTest::mouseClick(window.DieButton(kRed), Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseClick(window.ClientArea(), Qt::LeftButton, {}, QPoint(16 + 14, 332 + 14));
    QTRY_COMPARE(status(),
                 QString("Figuren im Haus kommen nur mit einer Sechs heraus, das geschieht beim Würfeln "
                         "von selbst. Rot: eine Figur ziehen (5)"));
    QTest::mouseClick(window.DieButton(kRed), Qt::LeftButton);
    QTRY_COMPARE(status(), QString("Rot muss zuerst eine Figur ziehen. Rot: eine Figur ziehen (5)"));
    // The move itself clears the note; the turn passes to blue.
    QTest::mouseClick(window.ClientArea(), Qt::LeftButton, {}, QPoint(156 + 17, 369 + 17));
    QTRY_COMPARE(status(), QString("Blau würfelt"));
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
