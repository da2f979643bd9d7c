// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A server and its clients in one process over 127.0.0.1: admission, refusals, relays, turns,
// hostile peers, seats leaving, and a whole game played over the sockets.
#include "game/gamesetup.h"
#include "netpeers.h"

#include "game/movecheck.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <functional>

using namespace tavo;
using namespace tavo::test;
// Strength is used as a column type in the level test's data table. QTest stores table values as
// QVariant, so the type must be known to Qt's meta-type system, and the macro has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(tavo::Strength)

namespace {

// Milliseconds, and an upper bound only: the waits return as soon as their condition holds, so a
// larger value slows down nothing but a failing run.
constexpr int kWait = 5000;

// The cells as every copy must agree on them. A client that brings its colour home marks it
// finished in its own cells; the others keep the goal fields the last move showed.
std::array<int, 16> Board(const CCopy& copy) {
    // Works on a copy of the cells, so the game itself is not touched. Colour c owns the four
    // entries from 4 * c on, which puts green (3) at 12 to 15. All four entries of a finished
    // colour are overwritten with its marker, which makes a client's goal fields and another
    // copy's markers compare equal.
    auto cells = copy.Cells();
    for (int c = 0; c < 4; ++c)
        if (copy.game.State().g_finished[static_cast<std::size_t>(c)])
            for (int i = 0; i < 4; ++i)
                cells[static_cast<std::size_t>(4 * c + i)] = FinishedMarker(c);
    return cells;
}

// A game with blue's client on the move: its piece on its start field and `die` thrown, which the
// server has heard of.
bool BlueHasThrown(CCopy& host, CCopy& guest, int die) {
    // Returns false instead of using QVERIFY, since a QVERIFY in a helper would leave only the
    // helper and let the test run on. Callers wrap it in QVERIFY.
    if (!host.OpenServer() || !guest.JoinAndWait(host))
        return false;
    // The guest has to be seated before the start: a client that arrives during a running game
    // only chats, and blue's turn would then go to the computer.
    host.server->StartGameWith(kBlue);
    if (!QTest::qWaitFor([&] { return guest.game.State().g_onlineGame && guest.game.State().g_turn[kBlue]; },
                         kWait))
        return false;
    // SetPiece writes straight into one copy's cells and sends nothing, so the piece is planted in
    // both. With it on 11 the callers can work out the result: a 3 leads to 14, a 4 to 15.
    CGameSetup::Cells(guest.game).SetPiece(kBlue, 0, 11);
    CGameSetup::Cells(host.game).SetPiece(kBlue, 0, 11);
    guest.game.SetDieSource([die] { return die; });
    // The throw happens in the guest's copy with the fixed die. The wait on the host's cells makes
    // sure the throw has crossed the socket before a caller disconnects the guest or withdraws its
    // colour.
    return guest.game.OnDiceBlue() &&
           QTest::qWaitFor([&] { return host.game.Cells().Die(kBlue) == die; }, kWait);
}

// Tells only what this one copy knows. The clients may learn of the end later than the host, so a
// test waits for their flags separately.
bool AllFinished(const CCopy& copy) {
    const auto& f = copy.game.State().g_finished;
    return std::all_of(f.begin(), f.end(), [](bool v) { return v; });
}

} // namespace

// QTest runs the private slots in the order of their declaration and feeds a slot from the one of
// the same name ending in _data. Each test builds its own server and clients as local objects, so
// none depends on what an earlier one left behind. Server and clients share one thread and its
// event loop: nothing crosses a socket until a test waits, which is why results on the other side
// are checked with the QTRY macros.
class TestNetPlay : public QObject {
    Q_OBJECT
private slots:
    void openFailsWhenThePortIsTaken();
    void seatsFillBlueRedYellowAndAreReused();
    void fullAndLockedServersRefuse();
    void anonymousLock();
    void unusableNamesAreRemovedSilently_data();
    void unusableNamesAreRemovedSilently();
    void joinTimeoutSendsTheVersionNotice();
    void welcomeLinesAndPlayerList();
    void clientJoiningARunningGameGetsTheState();
    void chatIsRelayedWithSeatAndCurrentName();
    void renameAndShoutRelay();
    void infoAnswer();
    void hostileClientChangesNothing_data();
    void hostileClientChangesNothing();
    void leavingWhileHoldingTheTurn();
    void floodingPeerLeavesOthersServed();
    void wholeGameOverTheSockets();
    void everyLevelMovesLegallyOverTheSockets_data();
    void everyLevelMovesLegallyOverTheSockets();
    void publicListingTriesEachAddress_data();
    void publicListingTriesEachAddress();
    void lateReverseLookupChangesNothing();
    void disconnectBeforeAnswering();
    void leavingBeforeThrowingHandsOverToTheComputer();
    void allowPlayRefusedWhenNobodyWouldPlay();
    void allowPlayHandsAPendingTurnToTheClient();
    void allowPlayLetsTheComputerFinishItsTurn();
    void withdrawnPlayLetsTheComputerMoveAtOnce();
    void locksAndAddresses();
    void closeServerEndsEveryConnection();
};

namespace {

// Lists the addresses with the answers it was given, in order.
class CFakeServices : public net::IListing {
public:
    // Used up from the front, one for each address that is tried. Once it is empty, further
    // addresses are answered with 0, so a table row may give fewer answers than addresses.
    std::deque<int> answers;
    QStringList tried;
    void InsertListing(const QString& address, std::function<void(int)> done) override {
        tried << address;
        const int answer = answers.empty() ? 0 : answers.front();
        if (!answers.empty())
            answers.pop_front();
        // Called before InsertListing returns, so the whole round of addresses is over when
        // OpenServer comes back. The answer is taken off the queue first: a callback that asks for
        // the next address at once must meet the next answer, not the same one again.
        done(answer);
    }
};

} // namespace

// The port is held by a plain listening socket. Port 0 lets the system choose a free one, so the
// test does not collide with a real server on the machine. A failed start has to show exactly one
// message box and leave the game in its local role.
void TestNetPlay::openFailsWhenThePortIsTaken() {
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    CCopy host;
    net::ServerOptions options;
    options.gamePort = taken.serverPort();
    QVERIFY(!host.OpenServer(options));
    QCOMPARE(host.ui.boxes.size(), std::size_t(1));
    QCOMPARE(host.ui.boxes[0].caption, QString("TAVO [Fehler]"));
    QCOMPARE(host.ui.boxes[0].text,
             QString("Die Socketinitialisierung ist fehlgeschlagen.\n\nPro Computer kann immer "
                     "nur ein Server geöffnet werden."));
    QCOMPARE(int(host.game.State().g_netRole), int(kNotNetworked));
}

// Seats are numbered like the colours and named one higher: seat 1 is blue and "Spieler2", seat 0
// is red and "Spieler1". The host's player list is in order of arrival with the host's own row
// first, so blue stands in row 1 and red in row 2.
void TestNetPlay::seatsFillBlueRedYellowAndAreReused() {
    CCopy host;
    QVERIFY(host.OpenServer());
    QCOMPARE(host.console[0], std::string("STATUS: SERVER -> MODUS: [privat]"));
    QCOMPARE(host.console[2], std::string(" -> IP#1   [Unknown]:    127.0.0.1"));
    QCOMPARE(host.players.size(), std::size_t(1));

    std::array<CCopy, 3> guests;
    // The guests join one after the other, each waiting for its admission, so guest n is certain
    // to have the n-th seat of this order.
    const std::array<int, 3> expectedSeat{1, 0, 2};
    for (int n = 0; n < 3; ++n) {
        QVERIFY(guests[n].JoinAndWait(host));
        QCOMPARE(host.server->State(expectedSeat[n]), net::CGameServer::SeatState::Admitted);
    }
    QCOMPARE(host.players.size(), std::size_t(4));
    QCOMPARE(host.players[1].first, std::string("Spieler2"));
    QCOMPARE(host.players[2].first, std::string("Spieler1"));
    QVERIFY(host.game.State().g_remotePlays[1]);

    // Blue leaves; the next newcomer gets blue again.
    guests[0].client->Disconnect();
    // The host must have noticed the departure before anyone new joins, otherwise blue would still
    // count as taken and the newcomer would be offered another seat.
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 2, kWait);
    QCOMPARE(host.server->NextSeat(), 1);
    QVERIFY(host.ChatText().find("Spieler2 hat das Spiel verlassen.") != std::string::npos);
    // The host writes the line into its own chat directly, but the other guest gets it over its
    // socket, hence a wait here and none for the host.
    QTRY_VERIFY(guests[1].ChatText().find("Spieler2 hat das Spiel verlassen.") != std::string::npos);
    CCopy again;
    QVERIFY(again.JoinAndWait(host));
    QCOMPARE(host.server->State(1), net::CGameServer::SeatState::Admitted);

    // When the last client has left, the next one gets blue.
    again.client->Disconnect();
    // The order in which the server notices these departures does not matter: only the empty table
    // is checked, where the next seat must be blue and the list must be down to the host's row.
    guests[1].client->Disconnect();
    guests[2].client->Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 0, kWait);
    QCOMPARE(host.server->NextSeat(), 1);
    QCOMPARE(host.players.size(), std::size_t(1));
}

// Two refusals that must be told apart by their text. A refused client first reads the reason and
// then the ordinary line of a closed server, and it never counts as a client.
void TestNetPlay::fullAndLockedServersRefuse() {
    CCopy host;
    QVERIFY(host.OpenServer());
    std::array<CCopy, 3> guests;
    for (auto& guest : guests) {
        QVERIFY(guest.JoinAndWait(host));
    }
    host.server->SetLockedForAll(true); // full and locked: full wins
    CCopy fourth;
    fourth.Join(host);
    QTRY_COMPARE_WITH_TIMEOUT(fourth.client->GetState(), net::CGameClient::State::Closed, kWait);
    QCOMPARE(fourth.ChatText(),
             std::string("Die max. Anzahl Spieler ist erreicht! Sorry.\nDer Server hat das Spiel "
                         "beendet."));

    // With a seat free again the lock is the only reason left to refuse, so the next newcomer must
    // read the other text.
    guests[2].client->Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 2, kWait);
    CCopy locked;
    locked.Join(host);
    QTRY_COMPARE_WITH_TIMEOUT(locked.client->GetState(), net::CGameClient::State::Closed, kWait);
    QCOMPARE(locked.ChatText(),
             std::string("Dieser Server wurde abgesperrt.\r\nVersuche es später nochmal.\nDer "
                         "Server hat das Spiel beendet."));
    QCOMPARE(host.server->ClientCount(), 2);
}

// The lock looks at how a client presents itself: the anonymous one is turned away, the named one
// is let in. That Anna's name ends up at seat 1 also shows that the refused client did not use up
// blue's seat.
void TestNetPlay::anonymousLock() {
    CCopy host;
    QVERIFY(host.OpenServer());
    host.server->SetLockedForAnonymous(true);
    CCopy anonymous;
    anonymous.Join(host);
    QTRY_COMPARE_WITH_TIMEOUT(anonymous.client->GetState(), net::CGameClient::State::Closed, kWait);
    QCOMPARE(anonymous.ChatText(),
             std::string(
                 "Dieser Server wurde für anonyme Spieler abgesperrt.\nDer Server hat das Spiel beendet."));
    CCopy named;
    // Built by hand because the name and the anonymous flag have to be set between the
    // construction of the client and ConnectTo.
    named.client = std::make_unique<net::CGameClient>(named.game, named, named.roster);
    named.client->m_anonymous = false;
    named.client->m_nickname = "Anna";
    named.client->ConnectTo(QHostAddress::LocalHost, host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(named.client->GetState(), net::CGameClient::State::Connected, kWait);
    QCOMPARE(host.game.State().g_playerName[1], std::string("Anna"));
}

// Each row is a name the server must not admit. They are sent by a raw peer, so no check in the
// client's own code can stop them before they reach the server.
void TestNetPlay::unusableNamesAreRemovedSilently_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("one character") << "A";
    QTest::newRow("begins a listed name, any case") << "spiel";
    QTest::newRow("semicolon") << "Anna;Bert";
    QTest::newRow("blank") << "Anna Bert";
    QTest::newRow("umlaut") << "Jürgen";
}

void TestNetPlay::unusableNamesAreRemovedSilently() {
    QFETCH(QString, name);
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy watcher;
    QVERIFY(watcher.JoinAndWait(host));
    // Taken once the watcher is seated, so that its own welcome lines are not counted as news
    // about the rejected peer.
    const std::size_t chatBefore = watcher.chat.size();

    CRawPeer peer(host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(peer.Records(), std::string("J"), kWait);
    // The name goes out in Windows-1252, where the umlaut is a single byte, not the two bytes it
    // has in UTF-8.
    peer.SendBlock(20, "", net::Utf8ToCp1252(name.toStdString()));
    QTRY_COMPARE_WITH_TIMEOUT(peer.socket.state(), QAbstractSocket::UnconnectedState, kWait);
    // There is no event to wait for when nothing is supposed to happen. The pause gives a wrongly
    // sent announcement time to reach the watcher before its chat is counted.
    QTest::qWait(50);
    QCOMPARE(watcher.chat.size(), chatBefore);
    QCOMPARE(host.server->ClientCount(), 1);
    // The host's row and the watcher's: the rejected peer was never listed.
    QCOMPARE(host.players.size(), std::size_t(2));
}

void TestNetPlay::joinTimeoutSendsTheVersionNotice() {
    CCopy host;
    ExpectVersionNoticeForASilentPeer(host, kWait);
    // The checks sit in a helper, and a failed QVERIFY there returns only from the helper. Without
    // this test the function would carry on with a host that may not even be open.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(host.server->ClientCount(), 0);
    QVERIFY(host.chat.empty());
}

void TestNetPlay::welcomeLinesAndPlayerList() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy first;
    QVERIFY(first.JoinAndWait(host));
    CCopy second;
    QVERIFY(second.JoinAndWait(host));

    // The second guest sits on red. The list names blue's guest, then the host as "Spieler4" (seat
    // 3, green), then the guest itself.
    QCOMPARE(second.players.size(), std::size_t(3)); // from PlayerList, and its own row last
    QCOMPARE(second.players[0].first, std::string("Spieler2"));
    QCOMPARE(second.players[1].first, std::string("Spieler4"));
    QCOMPARE(second.players[2].first, std::string("Spieler1"));
    QCOMPARE(second.ChatText(), std::string("           Verbunden mit TAVO-Server 'UNKNOWN'\n\n") + " " +
                                    std::string(25, ' ') + "Willkommen Spieler1 !\n");
    QCOMPARE(second.console, (std::vector<std::string>{"STATUS: VERBUNDEN -> NAME: NONAME", " ",
                                                       "Es wurde noch kein Online-Spiel gestartet.",
                                                       "Du kannst jetzt mit allen Spielern chatten."}));
    QCOMPARE(int(second.game.State().g_netRole), int(kClient));
    // The first guest learns of the newcomer by a message of its own, which may still be under way
    // when the second one is already connected.
    QTRY_VERIFY(first.ChatText().find("Spieler1 hat das Spiel betreten.") != std::string::npos);
    QCOMPARE(first.players.back().first, std::string("Spieler1"));
}

// Uses a raw peer, so the exact sequence of records can be checked, not just the state a real
// client would build from it.
void TestNetPlay::clientJoiningARunningGameGetsTheState() {
    CCopy host;
    QVERIFY(host.OpenServer());
    host.server->StartGameWith(kGreen);
    // Set only on the host and after the start, so the late client can know of field 17 only from
    // the state it is sent.
    CGameSetup::Cells(host.game).SetPiece(kRed, 0, 17);
    CRawPeer late(host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(late.Records(), std::string("J"), kWait);
    late.SendBlock(20, "", "Spieler2");
    QTRY_VERIFY_WITH_TIMEOUT(!late.records.empty() && late.records.back() == "W", kWait);
    QCOMPARE(late.Records(), std::string("J M10 S P D R P D R P D R P D R W"));
    // The M10 record has no entry in `headers`, so the indices run J 0, S 1, then P, D, R for each
    // colour and W last. Colour c's group starts at 2 + 3 * c: red has 2 to 4, green 11 to 13, and
    // the welcome is 14.
    QCOMPARE(late.headers[1].word[0], 4);         // GameStart with 4
    QCOMPARE(late.headers[2].word[1], 17);        // red's first piece
    QCOMPARE(late.headers[13].word[0], 3);        // green holds the turn
    QCOMPARE(late.headers[4].word[0], 5);         // red does not
    QCOMPARE(late.headers.back().word[1], 1);     // a game is running
    QVERIFY(!host.game.State().g_remotePlays[1]); // it only chats until allowed
}

void TestNetPlay::chatIsRelayedWithSeatAndCurrentName() {
    CCopy host;
    QVERIFY(host.OpenServer());
    std::array<CCopy, 2> guests;
    for (auto& guest : guests) {
        QVERIFY(guest.JoinAndWait(host));
    }
    // Sent by the second guest, who has seat 0. The loop includes the sender: it sees its own line
    // only when the server sends it back, with the name and text colour of its seat. The smiley
    // and the tags must come through as plain characters.
    guests[1].client->Send(net::msg::Say{"Hallo :) <b>ihr</b>"});
    const std::string line = "(Spieler1) Hallo :) <b>ihr</b>";
    for (auto& guest : guests) {
        QTRY_VERIFY_WITH_TIMEOUT(!guest.chat.empty() && guest.chat.back().text == line, kWait);
        QCOMPARE(guest.chat.back().colour, host.game.State().g_textColour[0]);
    }
    QCOMPARE(host.chat.back().text, line);
}

void TestNetPlay::renameAndShoutRelay() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    guest.client->RequestRename("Bert");
    // The guest's own copy changes its name only through the server's answer, so once it shows
    // "Bert" the host has long accepted the name and can be checked without a wait.
    QTRY_COMPARE_WITH_TIMEOUT(guest.game.State().g_playerName[1], std::string("Bert"), kWait);
    QCOMPARE(host.game.State().g_playerName[1], std::string("Bert"));
    QCOMPARE(host.players[1].first, std::string("Bert"));
    QVERIFY(guest.ChatText().find("Spieler2 heißt jetzt Bert") != std::string::npos);

    guest.client->Send(net::msg::ShoutRequest{14});
    QTRY_COMPARE_WITH_TIMEOUT(guest.shouts.size(), std::size_t(1), kWait);
    QCOMPARE(guest.shouts[0], (std::pair<int, int>{14, 1})); // comes back in its own colour
    QCOMPARE(host.shouts, (std::vector<std::pair<int, int>>{{14, 1}}));

    // A rename to one character is a kick with its announcement.
    guest.client->RequestRename("B");
    // Server and client treat the name differently here: the client passes on the request as it
    // is, and the server answers by ending the connection.
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Closed, kWait);
    QVERIFY(host.ChatText().find("Bert wurde vom Server gekickt.") != std::string::npos);
}

void TestNetPlay::infoAnswer() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CGameSetup::State(host.game).g_playerName[3] = "Gastgeber";
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    // Locked only after the guest is in, since the guest is anonymous and would be refused
    // otherwise.
    host.server->SetLockedForAnonymous(true);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, host.server->InfoPort());
    // The server closes the info connection once it has answered, so reaching this state means the
    // answer is complete and readAll gets all of it.
    QTRY_COMPARE_WITH_TIMEOUT(probe.state(), QAbstractSocket::UnconnectedState, kWait);
    const QByteArray answer = probe.readAll();
    QCOMPARE(answer.size(), 100);
    // The answer has a fixed size of 100 bytes. Building a QByteArray from constData stops at the
    // first zero byte, so this compares the text alone, without the rest of the block.
    QCOMPARE(QByteArray(answer.constData()), QByteArray("Gastgeber  Spieler2#"));
}

// The keys select a branch in the test below. A new row needs a branch of its own there: without
// one only the closing chat line is sent and the row passes without having tried anything.
void TestNetPlay::hostileClientChangesNothing_data() {
    QTest::addColumn<QByteArray>("what");
    QTest::newRow("dice without the turn") << QByteArray("dice-offturn");
    QTest::newRow("dice for another colour") << QByteArray("dice-other");
    QTest::newRow("die out of range") << QByteArray("dice-7");
    QTest::newRow("pieces without the turn") << QByteArray("pieces-offturn");
    QTest::newRow("pieces with a foreign field") << QByteArray("pieces-foreign");
    QTest::newRow("turn over without the turn") << QByteArray("turn-offturn");
    QTest::newRow("shout out of range") << QByteArray("shout-99");
    QTest::newRow("kick by a non-moderator") << QByteArray("kick");
    QTest::newRow("colour out of range") << QByteArray("dice-colour-9");
}

// The order of joining gives the honest client blue and the raw peer red. Blue then holds the
// turn, and red sends a message it has no right to send. Board, turn, die, tries, finished flags
// and shouts on the host must stay as they were, and blue must hear nothing of it.
void TestNetPlay::hostileClientChangesNothing() {
    QFETCH(QByteArray, what);
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy honest;
    honest.Join(host); // seat 1
    QTRY_COMPARE_WITH_TIMEOUT(honest.client->GetState(), net::CGameClient::State::Connected, kWait);
    CRawPeer hostile(host.server->GamePort()); // seat 0
    QTRY_COMPARE_WITH_TIMEOUT(hostile.Records(), std::string("J"), kWait);
    hostile.SendBlock(20, "", "Spieler1");
    QTRY_VERIFY_WITH_TIMEOUT(!hostile.records.empty() && hostile.records.back() == "W", kWait);

    // This line and the start of the game below must have reached the honest client before its
    // chat is counted, or they would arrive later and spoil the count.
    QTRY_VERIFY_WITH_TIMEOUT(honest.ChatText().find("Spieler1 hat das Spiel betreten.") != std::string::npos,
                             kWait);
    // Blue's client holds the turn.
    host.server->StartGameWith(kBlue);
    QTRY_VERIFY_WITH_TIMEOUT(honest.game.State().g_onlineGame && honest.game.State().g_turn[kBlue], kWait);
    QVERIFY(honest.ChatText().find("Spieler2 beginnt.") != std::string::npos);
    const auto cellsBefore = host.Cells();
    // A full copy of the state, not a reference, so the comparison at the end is with the values
    // from before the message.
    const GameState before = host.game.State();
    const std::size_t chatBefore = honest.chat.size();

    using W = std::array<std::uint16_t, 5>;
    // The first word of a 'D' or 'P' message is the colour it speaks for: 0 is the sender's own
    // red, 1 is blue, which holds the turn but belongs to the other client, and 9 is no colour at
    // all.
    if (what == "dice-offturn")
        hostile.SendHeader('D', W{0, 6, 1});
    else if (what == "dice-other")
        hostile.SendHeader('D', W{1, 6, 1});
    else if (what == "dice-7")
        hostile.SendHeader('D', W{0, 7, 1});
    else if (what == "dice-colour-9")
        hostile.SendHeader('D', W{9, 6, 1});
    else if (what == "pieces-offturn")
        hostile.SendHeader('P', W{0, 1, 0, 0, 0});
    else if (what == "pieces-foreign")
        hostile.SendHeader('P', W{0, 110, 0, 0, 0});
    else if (what == "turn-offturn")
        hostile.SendHeader('T', W{2});
    else if (what == "shout-99")
        hostile.SendHeader('G', W{99});
    else if (what == "kick")
        hostile.SendHeader('k', W{1});
    // A chat line after it shows that everything before has been handled.
    hostile.SendBlock(0, "fertig", "");
    // TCP keeps the order of one connection and the server handles its messages in turn, so when
    // this line appears the message before it has been dealt with, whatever the outcome.
    QTRY_VERIFY_WITH_TIMEOUT(!host.chat.empty() && host.chat.back().text == "(Spieler1) fertig", kWait);

    QCOMPARE(host.Cells(), cellsBefore);
    const GameState& after = host.game.State();
    QCOMPARE(after.g_turn, before.g_turn);
    QCOMPARE(after.g_lastDie, before.g_lastDie);
    QCOMPARE(after.g_remoteTurnColour, before.g_remoteTurnColour);
    QCOMPARE(int(after.g_tries), int(before.g_tries));
    QCOMPARE(after.g_finished, before.g_finished);
    QVERIFY(host.shouts.empty());
    QCOMPARE(host.server->State(1), net::CGameServer::SeatState::Admitted);
    QTRY_COMPARE_WITH_TIMEOUT(honest.chat.size(), chatBefore + 1, kWait); // only the chat line reached blue
}

void TestNetPlay::leavingWhileHoldingTheTurn() {
    CCopy host, guest;
    // Blue has a piece out and throws a 3; then its player leaves before moving.
    QVERIFY(BlueHasThrown(host, guest, 3));
    // The 3 is already on the host's board but not yet played. If the seat were merely freed, the
    // turn would stay with a colour nobody moves.
    guest.client->Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 0, kWait);
    // The computer takes over blue and finishes that turn at once.
    QVERIFY(host.game.State().g_computer[kBlue]);
    // 11 + 3 = 14, without a tick of the computer's timer: the thrown 3 is played while the
    // departure is handled. The turn then passes to yellow, the colour after blue.
    QCOMPARE(host.game.Cells().Piece(kBlue, 0), 14);
    QCOMPARE(host.game.State().g_remoteTurnColour, -1);
    QVERIFY(host.game.State().g_turn[kYellow]);
    QVERIFY(host.ChatText().find("Spieler2 hat das Spiel verlassen.") != std::string::npos);
    QCOMPARE(host.game.State().g_playerName[1], std::string("Spieler2"));
}

void TestNetPlay::floodingPeerLeavesOthersServed() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    CRawPeer flood(host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(flood.Records(), std::string("J"), kWait);
    flood.SendBlock(20, "", "Spieler1");
    QTRY_VERIFY_WITH_TIMEOUT(!flood.records.empty() && flood.records.back() == "W", kWait);
    // Two megabytes of unknown headers, then a chat line.
    QByteArray junk(2 * 1024 * 1024 / 12 * 12, 'q');
    // The size is rounded down to a multiple of 12, the length of one header: 2097152 becomes
    // 2097144. A partial header at the end would swallow the first bytes of the chat line that
    // follows.
    flood.socket.write(junk);
    flood.SendBlock(0, "nach der Flut", "");
    guest.client->Send(net::msg::Say{"noch da"});
    QTRY_VERIFY_WITH_TIMEOUT(guest.ChatText().find("(Spieler2) noch da") != std::string::npos, kWait);
    // The flooding peer's own line stands behind everything it wrote, so it gets a longer limit.
    // The other guest's line must get through within the usual one.
    QTRY_VERIFY_WITH_TIMEOUT(guest.ChatText().find("(Spieler1) nach der Flut") != std::string::npos, 20000);
    QCOMPARE(host.server->State(0), net::CGameServer::SeatState::Admitted);
}

namespace {

// After a tick of the mover, once every copy holds the same cells again: the mover and the cells
// before its tick.
using SettledTick = std::function<void(const CCopy& mover, const std::array<int, 16>& before)>;

// Three clients play their colours by the computer, the host's green too, from the start of the
// game to its end, one tick at a time, each tick once every copy holds the same cells. The number
// of ticks that moved a piece, or -1 when the copies did not settle.
int PlayOverTheSockets(CCopy& host, std::array<CCopy, 3>& guests, const SettledTick& settledTick = {}) {
    // Everything depends on one tick at a time. After each tick the loop waits until all four
    // copies agree, hands the tick to `settledTick`, finds the copy that now holds the turn and
    // ticks that one. The fixed seeds give each copy its own series of throws. Reaching the step
    // limit also returns the count, so callers have to check for themselves that the game is
    // finished.
    for (int n = 0; n < 3; ++n) {
        guests[n].game.SetDieSource(CRandomDie(100 + n));
        if (!guests[n].JoinAndWait(host))
            return -1;
    }
    host.game.SetDieSource(CRandomDie(99));
    host.server->StartGameWith(kRed);
    // Set after the start, like the clients' flags below. With it no colour waits for a person,
    // and the timer alone can play the game to its end.
    CGameSetup::State(host.game).g_computer[kGreen] = true;
    // Once the game has started there, each client lets the computer play its own colour; they
    // took blue, red, yellow.
    const std::array<int, 3> seatOf{1, 0, 2};
    for (int n = 0; n < 3; ++n) {
        if (!QTest::qWaitFor([&] { return guests[n].game.State().g_onlineGame; }, kWait))
            return -1;
        CGameSetup::State(guests[n].game).g_computer[seatOf[n]] = true;
    }

    // Agreement takes two things: equal boards, and exactly one turn flag set over all four copies
    // together. While a turn is travelling between copies the sum is not one, and ticking then
    // would find no rightful mover. Once all colours are finished no turn is needed any more.
    // Boards are compared and not raw cells, since the copies mark a finished colour differently.
    const auto settled = [&] {
        const auto cells = Board(host);
        int holders = 0;
        for (const auto& g : guests) {
            if (Board(g) != cells)
                return false;
            holders += std::count(g.game.State().g_turn.begin(), g.game.State().g_turn.end(), true);
        }
        holders += std::count(host.game.State().g_turn.begin(), host.game.State().g_turn.end(), true);
        return holders == 1 || AllFinished(host);
    };
    int moves = 0;
    const CCopy* last = nullptr;
    std::array<int, 16> before{};
    for (int step = 0; step < 5000 && !AllFinished(host); ++step) {
        // The dump shows each copy's cells, turns and finished flags, which tells whether a move
        // or a turn got lost on the way.
        if (!QTest::qWaitFor(settled, kWait)) {
            auto dump = [](const char* who, const CCopy& c) {
                QString cells;
                for (int v : c.Cells())
                    cells += QString::number(v) + " ";
                const auto& st = c.game.State();
                qDebug() << who << cells << "turn" << st.g_turn[0] << st.g_turn[1] << st.g_turn[2]
                         << st.g_turn[3] << "fin" << st.g_finished[0] << st.g_finished[1] << st.g_finished[2]
                         << st.g_finished[3] << "remote" << st.g_remoteTurnColour;
            };
            qDebug() << "step" << step;
            dump("host", host);
            for (const auto& g : guests)
                dump("guest", g);
            return -1;
        }
        // The callback for a tick comes only here, a round later, because the other copies show
        // the result only after settling. On the first round there is no earlier tick.
        if (last && settledTick)
            settledTick(*last, before);
        // The host moves unless a guest holds the turn. The settled state guarantees a single
        // holder, so the loop cannot find two.
        CCopy* mover = &host;
        for (auto& g : guests)
            if (std::count(g.game.State().g_turn.begin(), g.game.State().g_turn.end(), true) > 0)
                mover = &g;
        before = mover->Cells();
        mover->game.OnComputerTimer();
        // Adds 1 when the tick changed the mover's cells and 0 when it only threw the die or
        // passed the turn.
        moves += mover->Cells() != before;
        last = mover;
    }
    // The loop ends as soon as the host sees the game finished, so the last tick has not yet
    // settled or been reported. Without this part the final move would go unchecked.
    if (!QTest::qWaitFor(settled, kWait))
        return -1;
    if (last && settledTick)
        settledTick(*last, before);
    return moves;
}

// Whether colour c's pieces went from `before` to `after` by one move the rules allow with `die`;
// a last piece home leaves the finished markers.
bool LegalMove(int c, int die, const std::array<int, 16>& before, const std::array<int, 16>& after) {
    // Takes out colour c's four entries, for green 12 to 15. Ordinary moves are judged by the
    // game's own rule check, which finds the piece that leads from one position to the other.
    OwnPieces own{}, now{};
    for (int i = 0; i < 4; ++i) {
        own[i] = before[4 * c + i];
        now[i] = after[4 * c + i];
    }
    if (now[0] != FinishedMarker(c))
        return ReportedMovePiece(own, c, die, true, now).has_value();
    // With markers in place of fields the target cannot be read from `after`, so the move is
    // derived from `before`: three pieces must already stand in the goal and the fourth, still
    // outside, must reach a goal field with exactly this die. With two at home, or a die that does
    // not bring the fourth in, the finish was not legal.
    int home = 0;
    bool last = false;
    for (int i = 0; i < 4; ++i) {
        const auto to = MoveTarget(own, c, own[i], die);
        home += IsGoalField(c, own[i]);
        last = last || (to && IsGoalField(c, *to) && !IsGoalField(c, own[i]));
    }
    return home == 3 && last;
}

} // namespace

// After every settled move every copy holds the same cells.
void TestNetPlay::wholeGameOverTheSockets() {
    CCopy host;
    QVERIFY(host.OpenServer());
    std::array<CCopy, 3> guests;
    const int moves = PlayOverTheSockets(host, guests);
    QVERIFY(moves >= 0);
    QVERIFY(AllFinished(host));
    // The host finishes first. The clients' flags follow over the sockets, and the boards are
    // compared only after they have arrived.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(guests.begin(), guests.end(), [](const CCopy& g) { return AllFinished(g); }), kWait);
    for (const auto& g : guests)
        QCOMPARE(Board(g), Board(host));
    // A lower bound that a game really played to its end easily passes, so that a run which merely
    // looks finished does not count as a success.
    QVERIFY(moves > 50);
    QVERIFY(host.ChatText().find(" hat das Spiel gewonnen! Herzlichen Glückwunsch!") != std::string::npos);
    QVERIFY(guests[0].ChatText().find("Alle Figuren wurden sicher ins Ziel gezogen!") != std::string::npos);
}

void TestNetPlay::everyLevelMovesLegallyOverTheSockets_data() {
    QTest::addColumn<Strength>("level");
    for (const Strength s : kStrengths)
        QTest::newRow(StrengthName(s)) << s;
}

// The host's green at each level against three clients of the standard player: every one of its
// moves, as the clients see it, is one the rules allow with the die it threw.
void TestNetPlay::everyLevelMovesLegallyOverTheSockets() {
    QFETCH(Strength, level);
    CCopy host;
    QVERIFY(host.OpenServer());
    // Set before the game starts, so that green plays at this level from its first throw. The
    // clients' colours keep the default.
    host.game.SetComputerStrength(kGreen, level);
    std::array<CCopy, 3> guests;
    int greenMoves = 0;
    QString fault;
    const int moves =
        PlayOverTheSockets(host, guests, [&](const CCopy& mover, const std::array<int, 16>& before) {
            // A finished colour's cells show its marker on the host and its goal row on the clients.
            if (&mover != &host || before[12] == FinishedMarker(kGreen))
                return;
            // Read from a client, so the move is judged after its trip over the socket. Any guest
            // would do, because the callback runs only when all boards agree.
            const std::array<int, 16> seen = guests[1].Cells();
            bool moved = false;
            for (int i = 0; i < 4; ++i)
                moved = moved || seen[12 + i] != before[12 + i];
            // A tick that only threw, or threw without a possible move, leaves green's four cells
            // alone and is not judged.
            if (!moved)
                return;
            ++greenMoves;
            // Still the die of this tick, since the callback runs before the next one.
            const int die = host.game.State().g_lastDie[kGreen];
            // Keeps the first illegal move only. It is recorded and not checked on the spot,
            // because a QVERIFY would return from the lambda and let the game go on.
            if (fault.isEmpty() && !LegalMove(kGreen, die, before, seen))
                fault = QString("green's move %1 with a %2: %3 %4 %5 %6 to %7 %8 %9 %10")
                            .arg(greenMoves)
                            .arg(die)
                            .arg(before[12])
                            .arg(before[13])
                            .arg(before[14])
                            .arg(before[15])
                            .arg(seen[12])
                            .arg(seen[13])
                            .arg(seen[14])
                            .arg(seen[15]);
        });
    QVERIFY(moves > 50);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(AllFinished(host));
    // All four pieces have to leave home and reach the goal, so green needs at least one move for
    // each. Fewer would mean the callback had missed moves.
    QVERIFY(greenMoves >= 4);
}

// Each row pairs the machine's addresses with the answers of the fake listing. In these rows 1
// means the address was listed, while 0 and 2 are two kinds of failure. Console lines, message box
// and public address are what the host must show afterwards.
void TestNetPlay::publicListingTriesEachAddress_data() {
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("console");
    QTest::addColumn<QString>("box"); // "" for none
    QTest::addColumn<QString>("publicAddress");

    QTest::newRow("second address listed, on the internet")
        << QStringList{"192.168.1.10", "172.20.1.1"} << QList<int>{0, 1}
        << QStringList{"STATUS: SERVER -> MODUS: [öffentlich]", " ", " -> IP#1   [Lokal]:     192.168.1.10",
                       " -> IP#2   [Internet]: 172.20.1.1"}
        << ""
        << "172.20.1.1";
    // One answer for two addresses: the first is listed at once, and the second must then appear
    // as a local address only.
    QTest::newRow("listed behind a router")
        << QStringList{"192.168.1.10", "10.0.0.2"} << QList<int>{1}
        << QStringList{"STATUS: SERVER -> MODUS: [öffentlich]", " ", " -> IP#1   [Router]:   192.168.1.10",
                       " -> IP#2   [Lokal]:     10.0.0.2"}
        << ""
        << "192.168.1.10";
    QTest::newRow("172.160 counts as private")
        << QStringList{"172.160.0.1"} << QList<int>{1}
        << QStringList{"STATUS: SERVER -> MODUS: [öffentlich]", " ", " -> IP#1   [Router]:   172.160.0.1"}
        << ""
        << "172.160.0.1";
    QTest::newRow("not reachable: the router message")
        << QStringList{"192.168.1.10"} << QList<int>{2}
        << QStringList{"STATUS: SERVER -> MODUS: [privat]", " ", " -> IP#1   [Lokal]:     192.168.1.10"}
        << "Du befindest dich wahrscheinlich hinter einem Router.\n\nUm einen Server hinter Routern "
           "betreiben zu "
           "können,\nmüssen an diesem einige Einstellungen vorgenommen werden.\nHilfe zu diesem Thema "
           "findest Du "
           "unter https://tavo.example/\n\nDer Server läuft jetzt nur im privaten Modus."
        << "";
    // With a 2 followed by a 0 the host must show the general failure text, not the router message
    // that a single 2 brings in the row before.
    QTest::newRow("failed: no internet")
        << QStringList{"192.168.1.10", "10.1.1.1"} << QList<int>{2, 0}
        << QStringList{"STATUS: SERVER -> MODUS: [privat]", " ", " -> IP#1   [Lokal]:     192.168.1.10",
                       " -> IP#2   [Lokal]:     10.1.1.1"}
        << "Keine direkte Verbindung zum Internet vorhanden.\nOder Fehler beim Eintragen in die "
           "Serverliste.\n\nDer "
           "Server läuft jetzt im privaten Modus."
        << "";
}

void TestNetPlay::publicListingTriesEachAddress() {
    QFETCH(QStringList, addresses);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, console);
    QFETCH(QString, box);
    QFETCH(QString, publicAddress);
    CCopy host;
    CFakeServices services;
    services.answers.assign(answers.begin(), answers.end());
    host.lookup.ownAddresses = addresses;
    CGameSetup::State(host.game).g_publicGame = true;
    net::ServerOptions options;
    options.homePage = "https://tavo.example/";
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    // Built by hand because the listing has to be set between the construction of the server and
    // OpenServer, which already asks it. The ports are 0 so that the system picks free ones.
    host.server = std::make_unique<net::CGameServer>(host.game, host, host.roster, host.lookup, options);
    host.server->SetListing(&services);
    // Must exist before OpenServer: the fake answers at once, so the signal is sent while that
    // call is still running.
    QSignalSpy listed(host.server.get(), &net::CGameServer::Listed);
    QVERIFY(host.server->OpenServer());
    QStringList shown;
    for (const auto& line : host.console)
        shown << QString::fromStdString(line);
    QCOMPARE(shown, console);
    QCOMPARE(host.server->PublicAddress(), publicAddress);
    // A game that could not be listed falls back to private, and the flag in the game state has to
    // follow.
    QCOMPARE(host.game.State().g_publicGame, !publicAddress.isEmpty());
    QCOMPARE(listed.count(), publicAddress.isEmpty() ? 0 : 1);
    if (box.isEmpty()) {
        QVERIFY(host.ui.boxes.empty());
        QVERIFY(host.server->InfoPort() != 0);
    } else {
        QCOMPARE(host.ui.boxes.size(), std::size_t(1));
        QCOMPARE(host.ui.boxes[0].caption, QString("TAVO-Connect"));
        QCOMPARE(host.ui.boxes[0].text, box);
        QCOMPARE(host.server->InfoPort(), quint16(0)); // the info port is closed
    }
}

// Two lookups are open for the same seat, one for a client that has gone and one for its
// successor. The answers are released by hand in the order of the questions, so the first belongs
// to the client that left and must not be shown for the new one. Only the second adds its host
// name behind the address.
void TestNetPlay::lateReverseLookupChangesNothing() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy first;
    QVERIFY(first.JoinAndWait(host));
    QCOMPARE(host.server->SeatAddress(1), std::string("127.0.0.1"));
    first.client->Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 0, kWait);
    CCopy second; // takes blue again, with a lookup of its own
    QVERIFY(second.JoinAndWait(host));
    host.lookup.AnswerReverse("alt.example"); // the first client's, late
    QCOMPARE(host.server->SeatAddress(1), std::string("127.0.0.1"));
    host.lookup.AnswerReverse("neu.example");
    QCOMPARE(host.server->SeatAddress(1), std::string("127.0.0.1 - neu.example"));
}

void TestNetPlay::disconnectBeforeAnswering() {
    CCopy host;
    QVERIFY(host.OpenServer());
    {
        // The inner block ends the peer's life while the server is still waiting for its name, so
        // the connection closes from a seat that is offered but not admitted. Seat and default
        // name must be as if nobody had come.
        CRawPeer offered(host.server->GamePort());
        QTRY_COMPARE_WITH_TIMEOUT(offered.Records(), std::string("J"), kWait);
        QCOMPARE(host.server->State(1), net::CGameServer::SeatState::Offered);
    }
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 0, kWait);
    QCOMPARE(host.server->NextSeat(), 1);
    QCOMPARE(host.game.State().g_playerName[1], std::string("Spieler2"));
}

void TestNetPlay::leavingBeforeThrowingHandsOverToTheComputer() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    host.server->StartGameWith(kBlue);
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_onlineGame && guest.game.State().g_turn[kBlue], kWait);
    guest.client->Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 0, kWait);
    const auto& s = host.game.State();
    QVERIFY(s.g_computer[kBlue]);
    QVERIFY(s.g_turn[kBlue]); // the computer-move timer throws for it next
    // No client holds the turn any more. If this still pointed at blue, the host would go on
    // waiting for a player who has left.
    QCOMPARE(s.g_remoteTurnColour, -1);
    // Since the die has not been thrown yet, nothing is played on departure, unlike after a throw.
    // One tick must then produce exactly blue's first throw.
    host.game.SetDieSource([] { return 2; });
    host.game.OnComputerTimer();
    QCOMPARE(int(s.g_throwCount[kBlue]), 1);
}

void TestNetPlay::allowPlayRefusedWhenNobodyWouldPlay() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    // A reference to the live state: the checks below see what ToggleAllowPlay changes, and the
    // assignments take effect in the game at once.
    auto& s = CGameSetup::State(host.game);
    host.server->StartGameWith(kGreen);
    s.g_publicGame = true;
    s.g_computer[kGreen] = true; // the host is on a break
    // Blue's guest is the only person left playing, as the computer has green and no one sits on
    // red or yellow. Withdrawing blue would leave a public game to computers alone, so the toggle
    // must show its box and change nothing.
    host.server->ToggleAllowPlay(1);
    QCOMPARE(host.ui.boxes.size(), std::size_t(1));
    QCOMPARE(host.ui.boxes[0].caption, QString("TAVO [KI]"));
    QVERIFY(s.g_remotePlays[1]);
    s.g_computer[kGreen] = false; // with the host playing it is allowed
    host.server->ToggleAllowPlay(1);
    QVERIFY(!s.g_remotePlays[1]);
    QVERIFY(s.g_computer[1]);
    QCOMPARE(host.menu.back(), std::string("allow 1"));
    QTRY_VERIFY_WITH_TIMEOUT(
        guest.ChatText().find("Spieler2 kann jetzt nur noch chatten.") != std::string::npos, kWait);
}

void TestNetPlay::allowPlayHandsAPendingTurnToTheClient() {
    CCopy host;
    QVERIFY(host.OpenServer());
    host.server->StartGameWith(kBlue); // no client yet: the computer has blue, its turn pending
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host)); // arrives during the game and only chats
    auto& s = CGameSetup::State(host.game);
    QVERIFY(!s.g_remotePlays[1]);
    QVERIFY(s.g_turn[kBlue]);
    // Blue has not thrown yet, so the turn can change hands whole: the computer's flag goes off,
    // the host records blue as the remote turn, and the client receives the turn.
    host.server->ToggleAllowPlay(1);
    QVERIFY(s.g_remotePlays[1]);
    QVERIFY(!s.g_computer[1]);
    QCOMPARE(s.g_remoteTurnColour, 1);
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_turn[kBlue] && guest.game.State().g_onlineGame, kWait);
    QVERIFY(guest.ChatText().find("Spieler2 spielt jetzt auch mit.") != std::string::npos);
}

// Handing the colour over in the middle of the computer's turn would leave it to nobody.
void TestNetPlay::allowPlayLetsTheComputerFinishItsTurn() {
    CCopy host;
    QVERIFY(host.OpenServer());
    host.server->StartGameWith(kBlue);
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    auto& s = CGameSetup::State(host.game);
    // A 2 brings no piece out, so with all pieces at home every colour uses up its three throws
    // and passes the turn on.
    host.game.SetDieSource([] { return 2; });
    QVERIFY(host.game.OnDiceBlue()); // the computer's first throw of three from home
    QCOMPARE(int(s.g_tries), 1);
    host.server->ToggleAllowPlay(1);
    // Permission and control part here: the client may play from now on, but the computer keeps
    // the colour until its turn is over.
    QVERIFY(s.g_remotePlays[1]);
    QVERIFY(s.g_computer[1]); // still the computer's turn
    QVERIFY(s.g_turn[kBlue]);
    host.game.OnComputerTimer();
    host.game.OnComputerTimer(); // the third throw passes the turn on
    QVERIFY(!s.g_turn[kBlue]);
    QVERIFY(s.g_turn[kYellow]);
    // Round the table again, the turn goes to blue's client.
    s.g_computer = {true, true, true, true};
    // Yellow, green and red need three ticks each with this die, nine together, so twelve are
    // enough. The limit keeps the test from hanging if the turn never reaches blue's client.
    for (int n = 0; n < 12 && s.g_remoteTurnColour != 1; ++n)
        host.game.OnComputerTimer();
    QCOMPARE(s.g_remoteTurnColour, 1);
    QVERIFY(!s.g_computer[1]);
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_turn[kBlue], kWait);
}

void TestNetPlay::withdrawnPlayLetsTheComputerMoveAtOnce() {
    CCopy host, guest;
    QVERIFY(BlueHasThrown(host, guest, 4));
    // The second use of the toggle: the guest was playing, so this withdraws it. Its thrown 4 is
    // played within the call, from 11 to 15, and the turn goes on to yellow. No timer tick is
    // needed.
    host.server->ToggleAllowPlay(1);
    QCOMPARE(host.game.Cells().Piece(kBlue, 0), 15);
    QVERIFY(host.game.State().g_turn[kYellow]);
}

void TestNetPlay::locksAndAddresses() {
    CCopy host;
    QVERIFY(host.OpenServer());
    host.server->ShowClientAddresses();
    QCOMPARE(host.chat.back().text, std::string("Im Moment sind keine Clients angemeldet."));
    CCopy guest;
    QVERIFY(guest.JoinAndWait(host));
    host.server->ToggleLockAnonymous();
    QCOMPARE(host.menu.back(), std::string("locks anonymous"));
    // The guest is itself anonymous and stays connected: a lock keeps newcomers out and is merely
    // announced to those already seated.
    QTRY_VERIFY_WITH_TIMEOUT(guest.ChatText().find("Der Server wurde für anonyme Spieler abgesperrt.") !=
                                 std::string::npos,
                             kWait);
    // Taken back before the other lock is set, so the menu entry that follows can only come from
    // the lock for all.
    host.server->ToggleLockAnonymous();
    host.server->ToggleLockAll();
    QCOMPARE(host.menu.back(), std::string("locks all"));
    QTRY_VERIFY_WITH_TIMEOUT(
        guest.ChatText().find("Der Server wurde für alle Spieler abgesperrt.") != std::string::npos, kWait);
    host.server->ShowClientAddresses();
    // The list is a heading followed by the clients, so with one guest the heading is the last
    // line but one.
    QCOMPARE(host.chat[host.chat.size() - 2].text, std::string("Angemeldete Clients:"));
    QCOMPARE(host.chat.back().text, std::string("127.0.0.1"));
}

void TestNetPlay::closeServerEndsEveryConnection() {
    CCopy host;
    QVERIFY(host.OpenServer());
    std::array<CCopy, 3> guests;
    for (auto& guest : guests)
        QVERIFY(guest.JoinAndWait(host));
    // A running game makes this the harder case: closing has to end the game as well as the
    // connections, and put the names, the role and the menu back to what they are without a
    // network.
    host.server->StartGameWith(kRed);
    host.server->CloseServer();
    for (auto& guest : guests)
        QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Closed, kWait);
    const auto& s = host.game.State();
    QCOMPARE(int(s.g_netRole), int(kNotNetworked));
    QVERIFY(!s.g_onlineGame);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(s.g_playerName[static_cast<std::size_t>(c)],
                 std::string(kDefaultPlayerName[static_cast<std::size_t>(c)]));
    QCOMPARE(host.menu.back(), std::string("closed"));
    QVERIFY(!host.server->IsOpen());
}

// Sockets and timers need an event loop but no window, so the core application is enough and the
// test runs without a display. The moc file is included because a class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNetPlay)
#include "tst_netplay.moc"
