// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-server as a process: a whole game with three clients on 127.0.0.1, the close on SIGTERM,
// and the starts it refuses.
#include "../net/netpeers.h"
#include "game/gamesetup.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

using namespace tavo;
using namespace tavo::test;

namespace {

// Runs the real tavo-server binary and judges it by its log on standard output, its messages on
// standard error, its exit code and what its clients see. CServerProcess holds the process and
// gathers the log. A test with clients starts it, reads the game port from the "opened" line, and
// only then connects a net::CGameClient or a CRawPeer, which sends single packets by hand.
// Clients, process output and timers all live on this thread's event loop, so they advance while a
// QTRY macro waits. This limit, in milliseconds, holds for most single waits.
constexpr int kWait = 10000;

// One tavo-server in a settings directory of its own, without a display.
class CServerProcess {
public:
    // The environment has to be complete before Start, since the process receives it when it is
    // launched. The directory must outlive the server; the tests declare it first, so it is
    // removed last.
    explicit CServerProcess(const QTemporaryDir& dir) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TAVO_ variables of the calling shell could override what a test sets up. keys() returns
        // a list of its own, so removing entries does not disturb the loop.
        for (const QString& name : env.keys())
            if (name.startsWith("TAVO_"))
                env.remove(name);
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        // Both variables lead to the temporary directory, so the settings of the user who runs the
        // tests stay out of play. A tavo.conf placed there is also found without --config.
        env.insert("XDG_CONFIG_HOME", dir.path());
        env.insert("HOME", dir.path());
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(dir.path());
    }
    // A failed check returns from the test at once and leaves the server running, so it is ended
    // here. kill() only sends the signal; the wait lets the process go before its QProcess is
    // destroyed.
    ~CServerProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Returns without waiting for the program to run. A failed launch shows up later, as an
    // "opened" line that never comes or a wrong exit status.
    void Start(const QStringList& arguments) { m_process.start(TAVO_SERVER_BINARY, arguments); }
    // Everything written to standard output so far.
    QString Log() {
        // Reading empties the buffer of QProcess, so each piece is added to m_log and every call
        // returns the log from its beginning. Reading standard output past this method would make
        // lines missing here.
        m_log += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_log;
    }
    // The ports of the "opened" line, once it is there.
    bool WaitOpened(quint16& gamePort) {
        const QRegularExpression opened("opened game port (\\d+), info port (\\d+)");
        // The whole log is searched again at each try, so it does not matter whether the line
        // arrives in one piece. qWaitFor runs the event loop in between, which lets the output
        // come in.
        if (!QTest::qWaitFor([&] { return opened.match(Log()).hasMatch(); }, kWait))
            return false;
        // The tests ask for port 0, which lets the system choose a free one, so the real number is
        // known only from this line. "opened game port 40123, info port 40124" gives 40123; the
        // info port is matched but not handed out.
        gamePort = static_cast<quint16>(opened.match(Log()).captured(1).toUInt());
        return gamePort != 0;
    }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
    QString m_log;
};

// Looks at the copy of the game that this client keeps, so it becomes true only when the client
// has followed the game to its end.
bool AllFinished(const CCopy& copy) {
    const auto& f = copy.game.State().g_finished;
    return std::all_of(f.begin(), f.end(), [](bool v) { return v; });
}

} // namespace

// Each test and each table row has its own directory, server and ports, so nothing carries over
// from one to the next.
class TestServer : public QObject {
    Q_OBJECT
private slots:
    void wholeGameThenSigterm();
    void badStarts_data();
    void badStarts();
    void commandsOnStandardInput_data();
    void commandsOnStandardInput();
    void refusedPacketsAreLoggedWithinALimit();
    void hostEnds_data();
    void hostEnds();
    void clientEnds_data();
    void clientEnds();
    void publicGameNeedsAPlayingClient_data();
    void publicGameNeedsAPlayingClient();
    void refusedRenameIsToldAndLogged();
    void standardErrorWithinALimit();
};

// Connects three clients, lets their computers play the game to the end, then stops the server
// with SIGTERM and checks chat, exit code and log.
void TestServer::wholeGameThenSigterm() {
    QTemporaryDir dir;
    CServerProcess server(dir);
    // Colour 1 is the seat of Spieler2, which is why the texts below expect Spieler2 to begin.
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0", "--start-when", "3",
                  "--start-colour", "1", "--speed", "0", "--strength", "strong"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));

    std::array<CCopy, 3> guests;
    for (int n = 0; n < 3; ++n) {
        guests[n].game.SetDieSource(CRandomDie(200 + n));
        guests[n].client = std::make_unique<net::CGameClient>(guests[n].game, guests[n], guests[n].roster);
        guests[n].client->ConnectTo(QHostAddress::LocalHost, port);
        // Each client is connected before the next one tries. This fixes the order of joining, and
        // with it the seats.
        QTRY_COMPARE_WITH_TIMEOUT(guests[n].client->GetState(), net::CGameClient::State::Connected, kWait);
    }
    // The third one seated starts the game; each client lets its own computer play its colour.
    const std::array<int, 3> seatOf{1, 0, 2};
    // The clients got seats 1, 0 and 2 in the order they joined. The flag is set in each client's
    // own copy, after that copy has learned that the game began.
    for (int n = 0; n < 3; ++n) {
        QTRY_VERIFY_WITH_TIMEOUT(guests[n].game.State().g_onlineGame, kWait);
        CGameSetup::State(guests[n].game).g_computer[static_cast<std::size_t>(seatOf[n])] = true;
    }
    // Drives the computer players of all three copies from one timer. It is declared after guests
    // and so destroyed before them, also when a check returns early, and its slot never meets
    // clients that are gone.
    QTimer play;
    QObject::connect(&play, &QTimer::timeout, [&] {
        // A copy in which nobody has the turn is left alone.
        for (auto& g : guests)
            if (std::count(g.game.State().g_turn.begin(), g.game.State().g_turn.end(), true) > 0)
                g.game.OnComputerTimer();
    });
    play.start(1);
    // The last finish comes before the game's end.
    for (auto& g : guests)
        QTRY_VERIFY_WITH_TIMEOUT(AllFinished(g) &&
                                     g.ChatText().find("Alle Figuren wurden sicher ins Ziel gezogen!") !=
                                         std::string::npos,
                                 60000);
    play.stop();
    // Every client must have seen the same course of the game. Who wins is not fixed, so the text
    // searched for begins after the winner's name. Spieler4 is the seat of the server itself,
    // where nobody sits.
    for (auto& g : guests) {
        QVERIFY(g.ChatText().find("Spiel wurde gestartet. Spieler2 beginnt.") != std::string::npos);
        QVERIFY(g.ChatText().find("Spieler4 macht eine kurze Pause.") != std::string::npos);
        QVERIFY(g.ChatText().find(" hat das Spiel gewonnen! Herzlichen Glückwunsch!") != std::string::npos);
        QVERIFY(g.ChatText().find("Alle Figuren wurden sicher ins Ziel gezogen!") != std::string::npos);
    }
    // Waited for, because the line travels through the process's output and can arrive after the
    // clients have seen the end.
    QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains(" game over\n"), kWait);

    ::kill(static_cast<pid_t>(server.Process().processId()), SIGTERM);
    for (auto& g : guests)
        QTRY_COMPARE_WITH_TIMEOUT(g.client->GetState(), net::CGameClient::State::Closed, kWait);
    // It may have ended while the clients were watched.
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    // A process that simply died from SIGTERM would be reported as CrashExit, so this shows that
    // the server caught the signal and ended by itself.
    QCOMPARE(server.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.Process().exitCode(), 0);

    const QString log = server.Log();
    for (const char* event :
         {"joined seat 1 Spieler2 from 127.0.0.1", "joined seat 0 Spieler1 from 127.0.0.1",
          "joined seat 2 Spieler3 from 127.0.0.1", "game started, Spieler2 begins", "finished ", "game over",
          "closed"})
        QVERIFY2(log.contains(event), qPrintable(event));
    // With (?m) the ^ matches at each line start. As many time stamps as line ends means that no
    // line goes without one.
    QCOMPARE(log.count(QRegularExpression("(?m)^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z ")),
             log.count('\n'));
}

// Each row gives a command line, a settings file and the one line expected on standard error. DIR
// stands for the test's temporary directory, as TAKEN does for the port.
void TestServer::badStarts_data() {
    QTest::addColumn<QStringList>("arguments"); // "TAKEN" stands for a port held by the test
    QTest::addColumn<QString>("config");        // written as tavo.conf when not empty
    QTest::addColumn<QString>("line");
    QTest::newRow("game port taken") << QStringList{"--bind", "127.0.0.1",   "--game-port",
                                                    "TAKEN",  "--info-port", "0"}
                                     << ""
                                     << "tavo-server: game port TAKEN cannot be opened: is it taken?";
    // The game port is free here, so this start gets further than the one above before it has to
    // give up.
    QTest::newRow("info port taken") << QStringList{"--bind", "127.0.0.1",   "--game-port",
                                                    "0",      "--info-port", "TAKEN"}
                                     << ""
                                     << "tavo-server: info port TAKEN cannot be opened: is it taken?";
    QTest::newRow("config file missing") << QStringList{"--config", "DIR/none.conf"} << ""
                                         << "tavo-server: settings file DIR/none.conf cannot be read";
    QTest::newRow("config is a folder") << QStringList{"--config", "DIR"} << ""
                                        << "tavo-server: settings file DIR cannot be read";
    // The settings file has content, but no service_base, and TAVO_SERVICE_BASE was removed from
    // the environment.
    QTest::newRow("public without a service address")
        << QStringList{"--public",    "Wohnzimmer", "--bind",      "127.0.0.1",
                       "--game-port", "0",          "--info-port", "0"}
        << "home_page=https://tavo.example/\n"
        << "tavo-server: --public needs the web service's address: service_base in the settings or "
           "TAVO_SERVICE_BASE";
    QTest::newRow("public name with a blank")
        << QStringList{"--public", "Mein Server"} << ""
        << "tavo-server: --public wants a name of 2 to 19 letters and digits";
    // No --config here: the name comes from the tavo.conf in the settings directory, so this also
    // shows that the file is found there.
    QTest::newRow("host name too short")
        << QStringList{"--bind", "127.0.0.1", "--game-port", "0"} << "host_name=X\n"
        << "tavo-server: host_name wants 2 to 19 letters and digits";
    // There are seats for three clients, as the server holds the fourth itself.
    QTest::newRow("four clients") << QStringList{"--start-when", "4"} << ""
                                  << "tavo-server: --start-when wants 1, 2 or 3";
    QTest::newRow("no such colour") << QStringList{"--start-colour", "4"} << ""
                                    << "tavo-server: --start-colour wants 0, 1, 2 or 3";
    QTest::newRow("no such strength") << QStringList{"--strength", "clever"} << ""
                                      << "tavo-server: --strength wants easy, standard, strong or master";
    // 65536 is the first number that no longer fits a 16-bit port.
    QTest::newRow("port out of range") << QStringList{"--game-port", "65536"} << ""
                                       << "tavo-server: --game-port wants a port number 0..65535";
    QTest::newRow("unknown option") << QStringList{"--colour", "1"} << ""
                                    << "tavo-server: Unknown option 'colour'.";
}

void TestServer::badStarts() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, config);
    QFETCH(QString, line);
    QTemporaryDir dir;
    QTcpServer taken;
    // Holds the port on the same address the server is told to use. It stays open until the test
    // returns, so the server finds it taken.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(taken.serverPort());
    // QFETCH made copies, so the placeholders are replaced here without changing the table.
    for (QString& argument : arguments)
        argument.replace("TAKEN", port).replace("DIR", dir.path());
    line.replace("TAKEN", port).replace("DIR", dir.path());
    if (!config.isEmpty()) {
        // The file object ends with this block, which writes and closes it before the server
        // starts.
        QFile file(dir.filePath("tavo.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config.toUtf8());
    }
    CServerProcess server(dir);
    server.Start(arguments);
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    QCOMPARE(server.Process().exitStatus(), QProcess::NormalExit);
    // A refused start ends with code 2, which tells it from the 0 of an ordinary close.
    QCOMPARE(server.Process().exitCode(), 2);
    // The whole of standard error is compared, so a second message or a warning would fail the row
    // as well.
    QCOMPARE(QString::fromUtf8(server.Process().readAllStandardError()), line + "\n");
    QVERIFY(server.Log().isEmpty()); // nothing was opened
}

// The lines of a row are sent in order, and only the log line that the last one causes is
// compared.
void TestServer::commandsOnStandardInput_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("answer"); // the last log line before "closed", without its time
    QTest::newRow("chat") << QStringList{"Hallo zusammen"} << "chat (Spieler4) Hallo zusammen";
    QTest::newRow("who without clients") << QStringList{"/who"} << "Keine Clients angemeldet.";
    QTest::newRow("addresses") << QStringList{"/addresses"}
                               << "chat Im Moment sind keine Clients angemeldet.";
    QTest::newRow("kick a free seat")
        << QStringList{"/k 1"} << "Unter dieser Clientnummer ist kein Spieler angemeldet.";
    // Seat 3 belongs to the server. It is refused as no client number at all, unlike the free seat
    // 1 above.
    QTest::newRow("kick the host") << QStringList{"/k 3"} << "Keine gültige Clientnummer!";
    QTest::newRow("allow a free seat")
        << QStringList{"/allow 2"} << "Unter dieser Clientnummer ist kein Spieler angemeldet.";
    QTest::newRow("lock all") << QStringList{"/lock all"}
                              << "chat Der Server wurde für alle Spieler abgesperrt.";
    QTest::newRow("lock anonymous") << QStringList{"/lock anonymous"}
                                    << "chat Das Spiel wurde für anonyme Spieler abgesperrt.";
    // The first lock succeeds; the answer is the refusal of the second, which names the lock to
    // lift first.
    QTest::newRow("one lock at a time")
        << QStringList{"/lock anonymous", "/lock all"}
        << "the server is locked for anonymous players: /lock anonymous first";
    // No client is needed for a start in a game that is not public, so the game begins with the
    // computer at the server's seat.
    QTest::newRow("start with blue") << QStringList{"/start 1"} << "chat Spieler4 macht eine kurze Pause.";
    QTest::newRow("unknown command") << QStringList{"/open"}
                                     << "the commands are /start n, /k n, /who, /allow n, /lock anonymous, "
                                        "/lock all, /addresses, /close";
    QTest::newRow("control characters are blanks") << QStringList{"a\tb"} << "chat (Spieler4) a b";
}

void TestServer::commandsOnStandardInput() {
    QFETCH(QStringList, lines);
    QFETCH(QString, answer);
    QTemporaryDir dir;
    CServerProcess server(dir);
    // The computer waits long enough for a started game to stay at its start.
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0", "--speed", "60000"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));
    // Nothing waits for the answers: the lines queue up in the pipe and are read in the order they
    // were written.
    for (const QString& line : lines)
        server.Process().write((line + "\n").toUtf8());
    // Ends the server after the last command, so that command's answer stands just before
    // "closed".
    server.Process().write("/close\n");
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    QCOMPARE(server.Process().exitCode(), 0);
    QStringList logged = server.Log().split('\n', Qt::SkipEmptyParts);
    // At least "opened", the answer and "closed" must be there, otherwise the two reads below
    // would have nothing to take.
    QVERIFY(logged.size() >= 3);
    // section(' ', 1) drops everything up to the first blank, which is the time stamp. takeLast()
    // removes "closed", so that last() then gives the answer.
    QCOMPARE(logged.takeLast().section(' ', 1), QString("closed"));
    QCOMPARE(logged.last().section(' ', 1), answer);
}

// A peer that throws out of turn is named in the log, but a flood of it does not flood the log.
void TestServer::refusedPacketsAreLoggedWithinALimit() {
    QTemporaryDir dir;
    CServerProcess server(dir);
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));
    CRawPeer peer(port);
    // The join by hand: the server opens with J, the peer answers with block 20 and its name, and
    // W ends the welcome. Packets count as those of seat 1 from then on.
    QTRY_COMPARE_WITH_TIMEOUT(peer.Records(), std::string("J"), kWait);
    peer.SendBlock(20, "", "Spieler2");
    QTRY_VERIFY_WITH_TIMEOUT(!peer.records.empty() && peer.records.back() == "W", kWait);
    // No game has been started, so none of these throws can be in turn.
    for (int n = 0; n < 200; ++n)
        peer.SendHeader('D', {1, 6, 1, 0, 0});
    QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains("more this second are not logged"), kWait);
    ::kill(static_cast<pid_t>(server.Process().processId()), SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    const QString log = server.Log();
    const auto refused = log.count("refused packet seat 1 D: not its turn");
    // Of 200 refusals at least 5 must be named and fewer than 50. The range is wide because the
    // limit counts per second and the packets may fall into more than one.
    QVERIFY2(refused >= 5 && refused < 50, qPrintable(log));
    QVERIFY(log.contains("joined seat 1 Spieler2 from 127.0.0.1"));
}

// SIGKILL cannot be caught, so that host has no chance to say goodbye. The other two rows must
// look alike to the client.
void TestServer::hostEnds_data() {
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<bool>("lost");
    QTest::newRow("killed") << QByteArray("kill") << true;
    QTest::newRow("closed with /close") << QByteArray("close") << false;
    QTest::newRow("stopped with SIGTERM") << QByteArray("term") << false;
}

// A host that is killed resets its connections: the client says the connection was lost. A host
// that closes keeps the line that the server ended the game.
void TestServer::hostEnds() {
    QFETCH(QByteArray, how);
    QFETCH(bool, lost);
    QTemporaryDir dir;
    CServerProcess server(dir);
    // The long computer pause keeps the game from moving on, so the end always meets a game still
    // in progress.
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0", "--speed", "60000"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));
    CCopy guest;
    guest.client = std::make_unique<net::CGameClient>(guest.game, guest, guest.roster);
    guest.client->ConnectTo(QHostAddress::LocalHost, port);
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, kWait);
    server.Process().write("/start 1\n");
    // The client must know of the running game before the host goes, since the test is about
    // losing a host in mid-game.
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_onlineGame, kWait);
    QElapsedTimer clock;
    clock.start();
    if (how == "kill")
        ::kill(static_cast<pid_t>(server.Process().processId()), SIGKILL);
    else if (how == "term")
        ::kill(static_cast<pid_t>(server.Process().processId()), SIGTERM);
    else
        server.Process().write("/close\n");
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Closed, kWait);
    // Only informs: the time has no limit of its own beyond that of the wait above.
    qInfo("the client saw the end after %lld ms", static_cast<long long>(clock.elapsed()));
    QCOMPARE(guest.client->Lost(), lost);
    const std::string line =
        lost ? "Die Verbindung zum Server ist abgebrochen." : "Der Server hat das Spiel beendet.";
    // The line must be the last in the chat, so a second message about the same end would fail
    // here.
    QVERIFY2(guest.ChatText().ends_with(line), guest.ChatText().c_str());
    // The client object and the game state each keep a note of the loss, and the two must agree.
    QCOMPARE(guest.game.State().connectionLost, lost);
}

// Each row pairs a way of going with the words the log must use for it.
void TestServer::clientEnds_data() {
    QTest::addColumn<bool>("killed");
    QTest::addColumn<QString>("logged");
    QTest::newRow("leaves") << false << "left seat 1 Spieler2";
    QTest::newRow("is killed") << true << "lost the connection of seat 1 Spieler2";
}

// The log tells a client that left from one whose connection was lost; either comes back to its
// seat and plays on.
void TestServer::clientEnds() {
    QFETCH(bool, killed);
    QFETCH(QString, logged);
    QTemporaryDir dir;
    CServerProcess server(dir);
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0", "--speed", "60000"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));
    auto peer = std::make_unique<CRawPeer>(port);
    QTRY_COMPARE_WITH_TIMEOUT(peer->Records(), std::string("J"), kWait);
    peer->SendBlock(20, "", "Spieler2");
    QTRY_VERIFY_WITH_TIMEOUT(!peer->records.empty() && peer->records.back() == "W", kWait);
    // The start has to be logged before the peer goes: only in a running game is there a seat to
    // come back to and play on.
    server.Process().write("/start 3\n");
    QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains("game started"), kWait);
    // A reset breaks the connection off, while disconnectFromHost() closes it in order. The server
    // can tell the two only by this.
    if (killed)
        ResetConnection(peer->socket);
    else
        peer->socket.disconnectFromHost();
    // The new peer connects only after the loss is logged, when the server knows that the seat is
    // without its client.
    QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains(logged), kWait);
    CRawPeer back(port);
    QTRY_COMPARE_WITH_TIMEOUT(back.Records(), std::string("J"), kWait);
    // The first word of the J header carries the offered seat. It must be the blue one again,
    // which the log calls seat 1.
    QCOMPARE(int(back.headers[0].word[0]), int(kBlue));
    back.SendBlock(20, "", "Spieler2");
    QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains("seat 1 Spieler2 is back and plays on"), kWait);
    QVERIFY(server.Log().contains("seat 1 plays"));
}

// In the first two rows the start itself must be refused; in the last two the game starts and the
// rule applies later.
void TestServer::publicGameNeedsAPlayingClient_data() {
    QTest::addColumn<QByteArray>("when");
    QTest::newRow("started without a client") << QByteArray("start");
    QTest::newRow("started with a client that only chats") << QByteArray("chats");
    QTest::newRow("the last playing client leaves") << QByteArray("leaves");
    QTest::newRow("the last playing client is withdrawn") << QByteArray("withdrawn");
}

// Nobody sits at tavo-server: a public game it ran for no client would be the computer's alone.
void TestServer::publicGameNeedsAPlayingClient() {
    QFETCH(QByteArray, when);
    const QString rule =
        "In einem Onlinespiel ist es nicht möglich, alle Spieler vom Computer fahren zu lassen.";
    QTemporaryDir dir;
    // A web service that nobody answers on 127.0.0.1: the listing is retried, the game stays public.
    QTcpServer closed;
    // Listening on port 0 finds a free port, and closing it again leaves an address where a
    // connection is refused at once.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 servicePort = closed.serverPort();
    closed.close();
    QFile conf(dir.filePath("tavo.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QString("service_base=https://127.0.0.1:%1/\n").arg(servicePort).toUtf8());
    // Closed before the server starts, so the settings are on disk when it reads them.
    conf.close();
    CServerProcess server(dir);
    server.Start({"--config", dir.filePath("tavo.conf"), "--public", "Wohnzimmer", "--bind", "127.0.0.1",
                  "--game-port", "0", "--info-port", "0", "--speed", "500"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));
    std::unique_ptr<CRawPeer> peer;
    // The row "start" goes on without any client.
    if (when != "start") {
        peer = std::make_unique<CRawPeer>(port);
        QTRY_COMPARE_WITH_TIMEOUT(peer->Records(), std::string("J"), kWait);
        peer->SendBlock(20, "", "Spieler2");
        QTRY_VERIFY_WITH_TIMEOUT(!peer->records.empty() && peer->records.back() == "W", kWait);
    }
    if (when == "chats")
        server.Process().write("/allow 1\n");
    // For the other rows the condition is true at once. For "chats" the server must have taken the
    // right to play away before the start is tried, or the game would begin.
    QTRY_VERIFY_WITH_TIMEOUT(when != "chats" || server.Log().contains("seat 1 only chats"), kWait);
    server.Process().write("/start 0\n");
    if (when == "start" || when == "chats") {
        QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains(rule), kWait);
        // Checked after the refusal has been logged, so a start that slipped through would be
        // visible by now.
        QVERIFY(!server.Log().contains("game started"));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains("game started"), kWait);
        if (when == "leaves") {
            // abort() drops the connection without a farewell. The game is not ended but waits, as
            // the next check shows.
            peer->socket.abort();
            QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains(rule), kWait);
            QVERIFY(server.Log().contains("the game waits until a client plays again"));
        } else {
            // Withdrawn by the host, the last playing client keeps playing.
            server.Process().write("/allow 1\n");
            QTRY_VERIFY_WITH_TIMEOUT(server.Log().contains(rule), kWait);
            // The command is refused as a whole, so the change to chatting only must not be logged
            // either.
            QVERIFY(!server.Log().contains("seat 1 only chats"));
        }
    }
    server.Process().write("/close\n");
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, 30000);
}

// A rename that is refused is told to its client in a line of the server program, and logged.
void TestServer::refusedRenameIsToldAndLogged() {
    QTemporaryDir dir;
    CServerProcess server(dir);
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));
    CCopy anna;
    // Name and m_anonymous are set before ConnectTo, so that she joins as Anna and not under the
    // name of her seat.
    anna.client = std::make_unique<net::CGameClient>(anna.game, anna, anna.roster);
    anna.client->m_anonymous = false;
    anna.client->m_nickname = "Anna";
    anna.client->ConnectTo(QHostAddress::LocalHost, port);
    QTRY_COMPARE_WITH_TIMEOUT(anna.client->GetState(), net::CGameClient::State::Connected, kWait);
    // Joins second and gets seat 0, the red one, which the name check and the log lines below rely
    // on.
    CCopy guest;
    guest.client = std::make_unique<net::CGameClient>(guest.game, guest, guest.roster);
    guest.client->ConnectTo(QHostAddress::LocalHost, port);
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, kWait);
    // "Ann" is only the beginning of "Anna", yet it counts as a name already taken.
    guest.client->RequestRename("Ann");
    QTRY_VERIFY_WITH_TIMEOUT(
        guest.ChatText().ends_with("(Server) Eine Änderung in schon bestehende Namen ist nicht möglich."),
        kWait);
    // Nobody is called Bert, so this request is refused for its time alone.
    guest.client->RequestRename("Bert");
    QTRY_VERIFY_WITH_TIMEOUT(
        guest.ChatText().ends_with("(Server) Du kannst deinen Namen nur alle 5 Sekunden ändern."), kWait);
    // Asked again once a second, it passes when its time has come.
    QElapsedTimer asked;
    asked.start();
    // The lambda is called anew at each try of the wait and asks again only when more than a
    // second has gone by. With a limit of 5 seconds this can succeed only if a request refused as
    // too early does not start the time again. The 20 seconds leave room for that.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (asked.elapsed() > 1000) {
                guest.client->RequestRename("Bert");
                asked.restart();
            }
            return guest.ChatText().find("heißt jetzt Bert") != std::string::npos;
        }(),
        20000);
    QCOMPARE(guest.game.State().g_playerName[kRed], std::string("Bert"));
    // Anna heard of none of it but the rename that passed.
    QVERIFY(anna.ChatText().find("(Server)") == std::string::npos);
    QVERIFY(anna.ChatText().find("heißt jetzt Bert") != std::string::npos);
    const QString log = server.Log();
    // Both refusals are logged with the seat that asked and the packet letter, each with its own
    // reason.
    QVERIFY2(log.contains("refused packet seat 0 M: a rename to a name already taken"), qPrintable(log));
    QVERIFY2(log.contains("refused packet seat 0 M: a rename again too soon"), qPrintable(log));
}

// A flooder is kicked and then turned away again and again, each time with a note on standard error:
// a few of them a second reach it, and a line says that more were not shown.
void TestServer::standardErrorWithinALimit() {
    QTemporaryDir dir;
    CServerProcess server(dir);
    server.Start({"--bind", "127.0.0.1", "--game-port", "0", "--info-port", "0"});
    quint16 port = 0;
    QVERIFY2(server.WaitOpened(port), qPrintable(server.Log()));
    // Started before the first connection, so the time measured covers every note the server can
    // have written.
    QElapsedTimer clock;
    clock.start();
    CRawPeer flooder(port);
    QTRY_COMPARE_WITH_TIMEOUT(flooder.Records(), std::string("J"), kWait);
    flooder.SendBlock(20, "", "Spieler2");
    QTRY_VERIFY_WITH_TIMEOUT(!flooder.records.empty() && flooder.records.back() == "W", kWait);
    // Chat blocks sent without a pause, enough for the server to close the connection from its
    // side.
    for (int n = 0; n < 300; ++n)
        flooder.SendBlock(0, "Flut", "");
    QTRY_COMPARE_WITH_TIMEOUT(flooder.socket.state(), QAbstractSocket::UnconnectedState, kWait);
    constexpr int kReturns = 200;
    // Keeps all returning peers alive until the test ends, so none of them closes its connection
    // before the server has dealt with it.
    std::vector<std::unique_ptr<CRawPeer>> returns;
    for (int n = 0; n < kReturns; ++n)
        returns.push_back(std::make_unique<CRawPeer>(port));
    QString errors;
    // Each try adds what has arrived and searches the whole text, because reading empties the
    // process's buffer.
    QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(server.Process().readAllStandardError()))
                                 .contains("more messages this second are not shown"),
                             kWait);
    ::kill(static_cast<pid_t>(server.Process().processId()), SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(server.Process().state(), QProcess::NotRunning, kWait);
    // Rounded up to a started second: 2400 ms count as 3, which allows 15 notes.
    const qint64 seconds = clock.elapsed() / 1000 + 1;
    // Fetches what was written between the last try and the end of the process; without it notes
    // could be missed.
    errors += QString::fromUtf8(server.Process().readAllStandardError());
    const auto noted = errors.count("refused 127.0.0.1 for a while");
    // At least one note must get through, and no more than five for each second, although 200
    // connections came back.
    QVERIFY2(noted >= 1 && noted <= 5 * seconds, qPrintable(errors));
}

// Uses QCoreApplication, so the tests need no display either, but still have the event loop for
// sockets, timers and the process.
QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
