// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of online games that the server, the client and the local game share: who moves next,
// the finishing order with its points and lines, and the moves of another copy.
#include "game/gamesetup.h"
#include "recorder.h"

#include <QTest>

using namespace tavo;
using namespace tavo::test;

namespace {

std::string Lines(const CRecorder& recorder) {
    std::string text;
    // A run marked newLine gets a break before it unless the text is still empty, so the result
    // never starts with a blank line, and a name stays joined to the announcement after it.
    for (const ChatRun& run : recorder.chat)
        text += (run.newLine && !text.empty() ? "\n" : "") + run.text;
    return text;
}

// The server's packets as the game asks for them, one word each: F colour, E, R ended next, T next ended.
QString RelayLog(const CRecorder& recorder) {
    QStringList sent;
    for (const SentPacket& p : recorder.packets) {
        if (p.type == 'F')
            sent << QString("F%1").arg(p.value);
        else if (p.type == 'E')
            sent << QString("E");
        else if (p.type == 'R')
            sent << QString("R%1%2").arg(p.value).arg(p.extra);
        else if (p.type == 'T')
            sent << QString("T%1%2").arg(p.dest).arg(p.value);
    }
    return sent.join(' ');
}

} // namespace

class TestOnlineGame : public QObject {
    Q_OBJECT
private slots:
    void nextUnfinished_data();
    void nextUnfinished();
    void finishingOrderGivesLinesAndPoints();
    void remotePiecesMoveAndShowTheFinish_data();
    void remotePiecesMoveAndShowTheFinish();
    void turnOverHandsTheTurnOn_data();
    void turnOverHandsTheTurnOn();
    void handOverIsTheSameOnEveryPath_data();
    void handOverIsTheSameOnEveryPath();
};

void TestOnlineGame::nextUnfinished_data() {
    QTest::addColumn<int>("from");
    // The position in the string is the colour number, so ".xx." means that blue and yellow have
    // finished.
    QTest::addColumn<QString>("finished"); // one character per colour, "x" finished
    QTest::addColumn<int>("next");
    QTest::newRow("nobody finished") << 1 << "...." << 2;
    QTest::newRow("green passes to red") << 3 << "...." << 0;
    QTest::newRow("finished ones are skipped") << 0 << ".xx." << 3;
    // The search goes full circle and tries the starting colour last. -1 therefore means that this
    // colour has finished too.
    QTest::newRow("round to the mover itself") << 2 << "xx.x" << 2;
    QTest::newRow("everybody finished") << 2 << "xxxx" << -1;
}

void TestOnlineGame::nextUnfinished() {
    QFETCH(int, from);
    QFETCH(QString, finished);
    QFETCH(int, next);
    CRecorder recorder;
    CGame game(recorder);
    for (int c = 0; c < 4; ++c)
        CGameSetup::State(game).g_finished[static_cast<std::size_t>(c)] = finished[c] == 'x';
    QCOMPARE(game.NextUnfinished(from), next);
}

void TestOnlineGame::finishingOrderGivesLinesAndPoints() {
    CRecorder recorder;
    CGame game(recorder);
    auto& s = CGameSetup::State(game);
    s.g_playerName = {"Anna", "Bert", "Carl", "Dora", "System"};
    std::vector<int> points;
    for (int c : {kBlue, kGreen, kRed}) {
        game.RecordFinish(c);
        QVERIFY(s.g_finished[static_cast<std::size_t>(c)]);
        points.push_back(s.g_finishPoints);
    }
    QCOMPARE(points, (std::vector<int>{40, 30, 20}));
    QVERIFY(!s.g_noWinnerYet);
    QCOMPARE(Lines(recorder), std::string("Bert hat das Spiel gewonnen! Herzlichen Glückwunsch!\n"
                                          "Dora hat alle Figuren nach Hause gebracht!\n"
                                          "Anna hat alle Figuren nach Hause gebracht!"));
    QCOMPARE(recorder.chat[0].colour, s.g_textColour[kBlue]);
    QCOMPARE(recorder.chat[1].colour, s.g_systemColour);
}

void TestOnlineGame::remotePiecesMoveAndShowTheFinish_data() {
    QTest::addColumn<bool>("showFinished");
    QTest::newRow("client: the finish shows") << true;
    QTest::newRow("server: only the cells") << false;
}

void TestOnlineGame::remotePiecesMoveAndShowTheFinish() {
    QFETCH(bool, showFinished);
    CRecorder recorder;
    CGame game(recorder);
    recorder.Attach(game);
    // Yellow: one piece leaves the house, one stays, two carry the finished marker.
    const int marker = FinishedMarker(kYellow);
    // Two markers among the four pieces are enough for the finish to be recognised; showFinished
    // then decides whether the flag is set and the goal row drawn.
    game.ApplyRemotePieces(kYellow, {StartField(kYellow), 0, marker, marker}, showFinished);
    QCOMPARE(game.Cells().Piece(kYellow, 0), StartField(kYellow));
    QCOMPARE(game.Cells().Piece(kYellow, 2), marker);
    // With showFinished false the flag stays off even though the markers are stored. On that path
    // TakeTurnOver sets it from its own argument.
    QCOMPARE(game.State().g_finished[kYellow], showFinished);
    const bool goalDrawn = std::any_of(recorder.drawn.begin(), recorder.drawn.end(),
                                       [](const DrawnField& d) { return d.field == GoalField(kYellow, 3); });
    QCOMPARE(goalDrawn, showFinished);
    // The same pieces again change nothing.
    const std::size_t drawn = recorder.drawn.size();
    // Drawing depends on a difference from the stored pieces, so a repeated packet must leave the
    // number of drawn fields as it was.
    game.ApplyRemotePieces(kYellow, {StartField(kYellow), 0, marker, marker}, showFinished);
    QCOMPARE(recorder.drawn.size(), drawn);
}

// Blue's client ends its turn: the packets, who holds the turn afterwards and whether the computer is woken.
void TestOnlineGame::turnOverHandsTheTurnOn_data() {
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("done");   // colours finished before, "x" per colour
    QTest::addColumn<QString>("plays");  // seats whose client plays, "p" per seat
    QTest::addColumn<QString>("sent");   // the relayed packets, blank between them
    QTest::addColumn<int>("remoteTurn"); // g_remoteTurnColour afterwards
    QTest::addColumn<int>("ownTurn");    // the colour this copy moves now, -1 none
    QTest::addColumn<bool>("computerWoken");
    // The next seat has a client, so R announces the change and T hands the turn to it. This copy
    // notes the colour as remote and holds no turn itself.
    QTest::newRow("to yellow's client") << false << "...."
                                        << "ppp"
                                        << "R12 T21" << 2 << -1 << false;
    // Without a client at the next seat no T is sent. This copy takes the turn itself and must
    // wake the computer, since nobody will press the dice for yellow.
    QTest::newRow("to yellow's computer") << false << "...."
                                          << "pp."
                                          << "R12" << -1 << 2 << true;
    // Yellow is skipped and green comes next. It is the host's own colour and not given to the
    // computer, so the turn is local and nothing is woken.
    QTest::newRow("past finished yellow to the host") << false << "..x."
                                                      << "ppp"
                                                      << "R13" << -1 << 3 << false;
    // The finish is sent before the turn packets. From blue the search passes yellow and green,
    // both finished, and wraps round to red.
    QTest::newRow("blue finishes, red goes on") << true << "..xx"
                                                << "ppp"
                                                << "F1 R10 T01" << 0 << -1 << false;
    // With nobody left to move, E takes the place of R and T, and neither a remote nor a local
    // turn remains.
    QTest::newRow("the last one home ends the game") << true << "x.xx"
                                                     << "ppp"
                                                     << "F1 E" << -1 << -1 << false;
}

void TestOnlineGame::turnOverHandsTheTurnOn() {
    QFETCH(bool, finished);
    QFETCH(QString, done);
    QFETCH(QString, plays);
    QFETCH(QString, sent);
    QFETCH(int, remoteTurn);
    QFETCH(int, ownTurn);
    QFETCH(bool, computerWoken);
    CRecorder recorder;
    CGame game(recorder);
    auto& s = CGameSetup::State(game);
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    s.g_remoteTurnColour = kBlue;
    s.g_turn.fill(false);
    for (int c = 0; c < 4; ++c) {
        s.g_finished[static_cast<std::size_t>(c)] = done[c] == 'x';
        if (c < 3) {
            s.g_remotePlays[static_cast<std::size_t>(c)] = plays[c] == 'p';
            s.g_computer[static_cast<std::size_t>(c)] = plays[c] != 'p';
        }
    }
    game.RemoteTurnEnded(kBlue, finished);

    QCOMPARE(RelayLog(recorder), sent);
    QCOMPARE(s.g_remoteTurnColour, remoteTurn);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(s.g_turn[static_cast<std::size_t>(c)], c == ownTurn);
    QCOMPARE(s.g_finished[kBlue], finished);
    QCOMPARE(!recorder.timer.empty(), computerWoken);
}

// The ways the turn reaches yellow on the server.
enum class HandOver { PassTurn, ClientEnded, GameStart, AllowedToPlay };

void TestOnlineGame::handOverIsTheSameOnEveryPath_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<bool>("clientPlays"); // g_remotePlays of yellow
    QTest::addColumn<bool>("computer");    // g_computer of yellow before
    QTest::addColumn<bool>("ownTurn");     // yellow may throw on the server
    QTest::addColumn<int>("remoteTurn");
    QTest::addColumn<bool>("computerAfter");
    QTest::addColumn<int>("face");
    QTest::addColumn<bool>("timerRestarted");
    QTest::addColumn<bool>("turnSent");

    struct Situation {
        const char* name;
        bool clientPlays, computer, ownTurn;
        int remoteTurn;
        bool computerAfter;
        int face;
        bool timer, sent;
    };
    // The host allowed yellow's client to play while the computer was inside yellow's turn: from
    // its next turn on the client plays, whichever way the turn comes to it.
    const Situation situations[] = {
        {"client", true, false, false, kYellow, false, 135, false, true},
        {"client allowed while the computer moved", true, true, false, kYellow, false, 135, false, true},
        {"computer", false, true, true, -1, true, 134, true, false},
    };
    const std::pair<HandOver, const char*> paths[] = {{HandOver::PassTurn, "PassTurn"},
                                                      {HandOver::ClientEnded, "RemoteTurnEnded"},
                                                      {HandOver::GameStart, "StartOnlineGame"},
                                                      {HandOver::AllowedToPlay, "SeatAllowedToPlay"}};
    for (const Situation& sit : situations)
        for (const auto& [path, pathName] : paths) {
            if (path == HandOver::AllowedToPlay && !sit.clientPlays)
                continue; // allowing to play always hands the turn to the client
            QTest::addRow("%s, %s", sit.name, pathName)
                << int(path) << sit.clientPlays << sit.computer << sit.ownTurn << sit.remoteTurn
                << sit.computerAfter << sit.face << sit.timer << sit.sent;
        }
}

void TestOnlineGame::handOverIsTheSameOnEveryPath() {
    QFETCH(int, path);
    QFETCH(bool, clientPlays);
    QFETCH(bool, computer);
    QFETCH(bool, ownTurn);
    QFETCH(int, remoteTurn);
    QFETCH(bool, computerAfter);
    QFETCH(int, face);
    QFETCH(bool, timerRestarted);
    QFETCH(bool, turnSent);
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    s.g_remotePlays = {false, false, clientPlays};
    s.g_computer = {true, true, computer, false};
    switch (static_cast<HandOver>(path)) {
    case HandOver::PassTurn: // blue's computer ends its turn on the server
        f.GiveTurn(kBlue);
        f.effects.Clear();
        f.game.PassTurn(kBlue);
        break;
    case HandOver::ClientEnded: // blue's client ends its turn
        s.g_remotePlays[kBlue] = true;
        s.g_computer[kBlue] = false;
        s.g_turn.fill(false);
        s.g_remoteTurnColour = kBlue;
        f.effects.Clear();
        f.game.RemoteTurnEnded(kBlue, false);
        break;
    case HandOver::GameStart: // the host starts with yellow
        f.game.StartOnlineGame(kYellow);
        if (computer && clientPlays) // the start gives every playing client its colour
            QCOMPARE(f.game.State().g_computer[kYellow], false);
        f.effects.timer.erase(f.effects.timer.begin()); // the new game's restart
        break;
    case HandOver::AllowedToPlay: // yellow's turn waits on the server when its client may play
        s.g_remotePlays[kYellow] = false;
        f.GiveTurn(kYellow);
        f.effects.Clear();
        QVERIFY(f.game.SeatAllowedToPlay(kYellow, true));
        break;
    }
    const GameState& after = f.game.State();
    QCOMPARE(after.g_turn[kYellow], ownTurn);
    QCOMPARE(after.g_remoteTurnColour, remoteTurn);
    QCOMPARE(after.g_computer[kYellow], computerAfter);
    QCOMPARE(f.effects.faces[kYellow], face);
    QCOMPARE(!f.effects.timer.empty(), timerRestarted);
    bool sent = false;
    for (const SentPacket& p : f.effects.packets)
        sent = sent || (p.type == 'T' && p.dest == kYellow);
    QCOMPARE(sent, turnSent);
}

QTEST_GUILESS_MAIN(TestOnlineGame)
#include "tst_onlinegame.moc"
