// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Servers on a local network of two namespaces, each with its own Avahi daemon (run-in-netns.sh
// makes it): tavo-server on one side, windows and their connect dialog on the other.
#include "../net/netpeers.h"
#include "../support/whenmodal.h"
#include "lan/avahiannouncer.h"
#include "lan/avahibrowser.h"
#include "lobby/addresshistory.h"
#include "lobby/connectdialog.h"
#include "lobby/lanlist.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;
using namespace tavo::test;

namespace {

// Generous: a daemon probes a name for a few seconds before it announces it.
constexpr int kWait = 60000;

QString Env(const char* name) {
    return qEnvironmentVariable(name);
}

// One tavo-server in the server namespace, on that side's bus, in a settings directory of its own.
class CServerProcess {
public:
    CServerProcess() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : env.keys())
            if (name.startsWith("TAVO_"))
                env.remove(name);
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("XDG_CONFIG_HOME", m_dir.path());
        env.insert("HOME", m_dir.path());
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", Env("LANTEST_SERVER_BUS"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_dir.path());
    }
    ~CServerProcess() { Stop(); }
    void Start(const QStringList& arguments) {
        m_process.start("ip", QStringList{"netns", "exec", Env("LANTEST_SERVER_NETNS"), TAVO_SERVER_BINARY} +
                                  arguments);
    }
    QString Log() {
        m_log += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_log;
    }
    // The first capture of the pattern once a log line matches it.
    QString WaitFor(const QString& pattern) {
        const QRegularExpression line(pattern);
        if (!QTest::qWaitFor([&] { return line.match(Log()).hasMatch(); }, kWait))
            return {};
        return line.match(Log()).captured(1);
    }
    // As a service is stopped: the server closes and withdraws its announcement.
    void Stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(kWait))
            m_process.kill();
        m_process.waitForFinished(kWait);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_log;
};

// A window on the client side that searches the network.
struct CGuest {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CFakeLookup lookup;
    lan::CAvahiBrowser browser;
    CGameDlg window{ui, CSettings{}, dir.path()};
    CGuest() {
        window.Parts().SetHostLookup(&lookup);
        window.Parts().SetLan(nullptr, &browser);
        window.Parts().m_login.anonymous = true;
    }
    bool Joined() const {
        return window.Client() && window.Client()->GetState() == net::CGameClient::State::Connected;
    }
};

struct Choice {
    bool found = false;
    QString players;
    QString address; // in the address field after the click
    int rows = 0;
};

void ClickRow(QTreeWidget* list, QTreeWidgetItem* row, bool twice) {
    list->scrollToItem(row);
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// "Verbinden mit Server...": waits for the server's row on the local network, clicks it and
// connects, with "Verbinden" or a double click.
Choice JoinFromTheDialog(CGuest& guest, const QString& name, bool doubleClick) {
    Choice choice;
    WhenModal<CConnectDlg>([&](CConnectDlg* dialog) {
        auto* list = dialog->findChild<CLanList*>("lanList");
        choice.found = list && list->isVisible() && QTest::qWaitFor([&] { return list->Row(name); }, kWait);
        if (!choice.found)
            return dialog->reject();
        QTreeWidgetItem* row = list->Row(name);
        choice.players = row->text(1);
        choice.rows = list->topLevelItemCount();
        ClickRow(list, row, doubleClick);
        choice.address = dialog->findChild<QComboBox*>("1023")->currentText();
        if (!doubleClick)
            QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject(); // the click did not connect
    });
    guest.window.Parts().OnConnectCommand();
    return choice;
}

} // namespace

class TestLanNetns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowJoinsAServerItFinds();
    void unannouncedServersStayOut();
    void closedServerLeavesTheList();
    void windowServerIsAnnounced();
};

void TestLanNetns::initTestCase() {
    if (Env("LANTEST_SERVER_NETNS").isEmpty())
        QSKIP("needs the network namespaces that tests/lan/run-in-netns.sh makes around it");
}

void TestLanNetns::windowJoinsAServerItFinds() {
    CServerProcess server;
    server.Start({"--speed", "0"});
    const QString name = server.WaitFor("announced on the local network as (.+)\\n");
    QVERIFY2(!name.isEmpty(), qPrintable(server.Log()));
    QCOMPARE(name, lan::ServerName({}));

    CGuest guest;
    const Choice choice = JoinFromTheDialog(guest, name, false);
    QVERIFY2(choice.found, qPrintable(server.Log()));
    QCOMPARE(choice.players, QString("Spieler4")); // the info port's answer: the host alone
    QCOMPARE(choice.address, Env("LANTEST_SERVER_ADDRESS"));
    QTRY_VERIFY_WITH_TIMEOUT(guest.Joined(), kWait);
    QVERIFY(!server.WaitFor("(joined seat 1 Spieler2 from " + Env("LANTEST_CLIENT_ADDRESS") + ")").isEmpty());
    // The row, chosen once, is in the history like a typed address.
    QCOMPARE(CAddressHistory(guest.dir.path()).Read(), QStringList{Env("LANTEST_SERVER_ADDRESS")});
}

// Turned off, or listening on loopback only: not announced. The server that is, on ports of its
// own, is joined at host:port with a double click.
void TestLanNetns::unannouncedServersStayOut() {
    CServerProcess quiet, loopback, announced;
    quiet.Start({"--no-announce", "--game-port", "51300", "--info-port", "50800"});
    QVERIFY2(!quiet.WaitFor("(opened game port 51300)").isEmpty(), qPrintable(quiet.Log()));
    loopback.Start({"--bind", "127.0.0.1", "--game-port", "51302", "--info-port", "50802"});
    QVERIFY2(!loopback.WaitFor("(not announced on the local network: 127.0.0.1 is not on it)").isEmpty(),
             qPrintable(loopback.Log()));
    announced.Start({"--game-port", "51301", "--info-port", "50801"});
    const QString name = announced.WaitFor("announced on the local network as (.+)\\n");
    QVERIFY2(!name.isEmpty(), qPrintable(announced.Log()));

    CGuest guest;
    const Choice choice = JoinFromTheDialog(guest, name, true);
    QVERIFY(choice.found);
    QCOMPARE(choice.rows, 1); // the other two were open before, and never announced
    QCOMPARE(choice.address, Env("LANTEST_SERVER_ADDRESS") + ":51301");
    QTRY_VERIFY_WITH_TIMEOUT(guest.Joined(), kWait);
    QVERIFY(!announced.WaitFor("(joined seat 1 Spieler2)").isEmpty());
    QVERIFY(!quiet.Log().contains("announced"));
}

void TestLanNetns::closedServerLeavesTheList() {
    CServerProcess server;
    server.Start({"--game-port", "51303", "--info-port", "50803"});
    const QString name = server.WaitFor("announced on the local network as (.+)\\n");
    QVERIFY2(!name.isEmpty(), qPrintable(server.Log()));

    CScriptedUserInterface ui;
    lan::CAvahiBrowser browser;
    QTemporaryDir dir;
    CConnectDlg dialog(ui, CSettings{},
                       [](std::function<void(bool, const QByteArray&)> done) { done(false, {}); });
    dialog.m_dir = dir.path();
    dialog.SetLanBrowser(&browser);
    dialog.show();
    auto* list = dialog.findChild<CLanList*>("lanList");
    QTRY_VERIFY_WITH_TIMEOUT(list->Row(name), kWait);
    QCOMPARE(list->Row(name)->text(1), QString("Spieler4"));
    QVERIFY(dialog.findChild<QLabel*>("lanState")->text().isEmpty()); // the daemon is there
    server.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!list->Row(name), kWait);
}

// "Server öffnen" in a window on the client side: the other machine's daemon sees it, with the
// port and info port, and a dialog here loses it when the server closes.
void TestLanNetns::windowServerIsAnnounced() {
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    CFakeLookup lookup;
    lookup.ownAddresses = {Env("LANTEST_CLIENT_ADDRESS")};
    lan::CAvahiAnnouncer announcer;
    CGameDlg host(ui, CSettings{}, dir.path());
    host.Parts().SetHostLookup(&lookup);
    host.Parts().SetLan(&announcer, nullptr);
    QVERIFY(host.Parts().OpenServer()); // the game's own ports: the namespace has them free

    QProcess browse;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", Env("LANTEST_SERVER_BUS"));
    browse.setProcessEnvironment(env);
    // Resolved lines: =;interface;IPv4;name;type;domain;host;address;port;TXT
    const QString seen = QStringLiteral(";%1;%2;local;").arg(lan::ServerName({}), lan::kServiceType);
    const QString at = QStringLiteral(";%1;51286;").arg(Env("LANTEST_CLIENT_ADDRESS"));
    QString output;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     browse.start("ip", {"netns", "exec", Env("LANTEST_SERVER_NETNS"), "avahi-browse", "-r",
                                         "-p", "-t", "-k", lan::kServiceType});
                     browse.waitForFinished(kWait);
                     output = QString::fromUtf8(browse.readAllStandardOutput());
                     return output.contains(seen) && output.contains(at) && output.contains("\"info=50774\"");
                 },
                 kWait),
             qPrintable(output));

    CScriptedUserInterface guestUi;
    lan::CAvahiBrowser browser;
    CConnectDlg dialog(guestUi, CSettings{},
                       [](std::function<void(bool, const QByteArray&)> done) { done(false, {}); });
    dialog.m_dir = dir.path();
    dialog.SetLanBrowser(&browser);
    dialog.show();
    auto* list = dialog.findChild<CLanList*>("lanList");
    QTRY_VERIFY_WITH_TIMEOUT(list->Row(lan::ServerName({})), kWait);
    QCOMPARE(list->Row(lan::ServerName({}))->text(1), QString("Spieler4"));
    host.Parts().Admin().Close();
    QTRY_VERIFY_WITH_TIMEOUT(!list->Row(lan::ServerName({})), kWait);
}

QTEST_MAIN(TestLanNetns)
#include "tst_lannetns.moc"
