// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Move requests, their refusals, execution with captures and finishing, and picking a piece by mouse.
#include "game/gamesetup.h"
#include "game/imageids.h"
#include "recorder.h"

#include <QTest>

using namespace tavo;
using namespace tavo::test;
using Four = std::array<int, 4>;
// The alias is needed here, because the macro would split std::array<int, 4> at its comma.
Q_DECLARE_METATYPE(Four)

class TestMoves : public QObject {
    Q_OBJECT
private slots:
    void refusedMoveChangesNothing_data();
    void refusedMoveChangesNothing();
    void captureSendsPieceHome_data();
    void captureSendsPieceHome();
    void leavingHouseCapturesOnStart();
    void drawsTargetAndOrigin_data();
    void drawsTargetAndOrigin();
    void finishingWithASixPassesTheTurn();
    void winnerAndFinisherLines();
    void pointReportsInPublicGame_data();
    void pointReportsInPublicGame();
    void clientMoveAndFinishPackets();
    void replayedMoveOnlyCapturesAndDraws();
    void clickPicksAPiece_data();
    void clickPicksAPiece();
};

// Each row breaks one condition of a move that would otherwise be legal, so a refusal can be
// traced to that condition.
void TestMoves::refusedMoveChangesNothing_data() {
    QTest::addColumn<int>("turnColour"); // holds the turn
    QTest::addColumn<int>("die");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("from");

    // Red stands on 5, 9 and 38 and in goal field 430.
    QTest::newRow("not the colour's turn") << int(kBlue) << 3 << 1 << 5;
    // Field 11 is free for 5 + 6; the zero tries alone forbid the move.
    QTest::newRow("six already used") << int(kRed) << 6 << 0 << 5;
    // Field 6 is not empty: blue stands there, so the row shows that another colour's piece cannot
    // be moved by red.
    QTest::newRow("no own piece on field") << int(kRed) << 3 << 1 << 6;
    // Two steps from 430 would need a field after 440, the last of the goal row.
    QTest::newRow("overshoots the goal row") << int(kRed) << 2 << 1 << 430;
    // 5 + 4 = 9, where red's second piece stands.
    QTest::newRow("target holds an own piece") << int(kRed) << 4 << 1 << 5;
    QTest::newRow("no die thrown") << int(kRed) << 0 << 1 << 5;
}

void TestMoves::refusedMoveChangesNothing() {
    QFETCH(int, turnColour);
    QFETCH(int, die);
    QFETCH(int, tries);
    QFETCH(int, from);
    Fixture f;
    f.Place(kRed, {5, 9, 38, 430});
    f.Place(kBlue, {6, 0, 0, 0});
    f.GiveTurn(turnColour);
    // Die and tries are set directly, so that red can have a die while the turn belongs to blue.
    CGameSetup::Cells(f.game).SetDie(kRed, die);
    CGameSetup::State(f.game).g_tries = static_cast<std::uint16_t>(tries);
    // Both snapshots are copies taken after the setup; the comparisons below would prove nothing
    // against references.
    const CCellStore cellsBefore = f.game.Cells();
    const GameState stateBefore = f.game.State();

    QVERIFY(!f.game.MoveRed(from));
    for (int id = 1001; id <= 1016; ++id)
        QCOMPARE(f.game.Cells().Get(id), cellsBefore.Get(id));
    for (int id = 1040; id <= 1043; ++id)
        QCOMPARE(f.game.Cells().Get(id), cellsBefore.Get(id));
    QCOMPARE(f.game.State().g_turn, stateBefore.g_turn);
    QCOMPARE(int(f.game.State().g_tries), int(stateBefore.g_tries));
    QVERIFY(f.effects.drawn.empty());
    QVERIFY(f.effects.packets.empty());
}

void TestMoves::captureSendsPieceHome_data() {
    QTest::addColumn<int>("mover");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("die");
    QTest::addColumn<int>("victim");
    QTest::addColumn<int>("victimPiece");
    QTest::addColumn<int>("victimField");

    QTest::newRow("red takes blue's third piece") << 0 << 7 << 3 << 1 << 2 << 10;
    // 38 + 4 = 42 wraps round to field 2. Green starts on 31, so it passes 40 long before its own
    // goal row.
    QTest::newRow("green takes red across field 40") << 3 << 38 << 4 << 0 << 1 << 2;
    // 29 + 2 = 31: standing on its own start field does not protect a piece.
    QTest::newRow("yellow takes green on green's start") << 2 << 29 << 2 << 3 << 0 << 31;
}

void TestMoves::captureSendsPieceHome() {
    QFETCH(int, mover);
    QFETCH(int, from);
    QFETCH(int, die);
    QFETCH(int, victim);
    QFETCH(int, victimPiece);
    QFETCH(int, victimField);
    Fixture f;
    f.Place(mover, {from, 0, 0, 0});
    Four victimCells{0, 0, 0, 0};
    victimCells[victimPiece] = victimField;
    f.Place(victim, victimCells);
    f.Thrown(mover, die);

    QVERIFY(f.game.Move(mover, from));
    QCOMPARE(f.game.Cells().Piece(mover, 0), victimField);
    QCOMPARE(f.Pieces(victim), (Four{0, 0, 0, 0}));
    // The captured piece must be drawn in the slot of its own number. It is searched for because
    // the move draws other fields too.
    const DrawnField home{HouseSlot(victim, victimPiece), bmp::kHousePiece + victim, bmp::kSmallMask};
    QVERIFY(std::find(f.effects.drawn.begin(), f.effects.drawn.end(), home) != f.effects.drawn.end());
}

// With all of blue at home, the six brings a piece out within OnDiceBlue itself; no move is
// requested. The yellow piece waiting on 11, blue's start, must go home.
void TestMoves::leavingHouseCapturesOnStart() {
    Fixture f;
    f.Place(kBlue, {0, 0, 0, 0});
    f.Place(kYellow, {27, 11, 0, 0});
    f.GiveTurn(kBlue);
    f.die.Push({6});
    QVERIFY(f.game.OnDiceBlue());
    QCOMPARE(f.Pieces(kBlue), (Four{11, 0, 0, 0}));
    QCOMPARE(f.Pieces(kYellow), (Four{27, 0, 0, 0}));
    // The order is part of the check: the start field first, then the house slot left empty, then
    // the captured piece back in slot 202.
    QCOMPARE(f.effects.drawn.front(), (DrawnField{11, bmp::kTrackPiece + kBlue, bmp::kTrackMask}));
    QCOMPARE(f.effects.drawn[1], (DrawnField{101, bmp::kEmptyHouse + kBlue, bmp::kSmallMask}));
    QCOMPARE(f.effects.drawn[2], (DrawnField{202, bmp::kHousePiece + kYellow, bmp::kSmallMask}));
    QVERIFY(f.game.State().g_turn[kBlue]); // a six: blue throws again
}

void TestMoves::drawsTargetAndOrigin_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("die");
    QTest::addColumn<QList<int>>("drawn"); // field, image, mask of the target, then of the origin

    QTest::newRow("track to track") << 0 << 5 << 3 << QList<int>{8, 150, 226, 5, 154, 226};
    // A start field that is left gets its own image back, 165 here, not the 154 of a plain track
    // field.
    QTest::newRow("from a start field") << 2 << 21 << 2 << QList<int>{23, 152, 226, 21, 165, 226};
    // The image follows the field and not the mover: green leaving field 1 restores red's start
    // image.
    QTest::newRow("from red's start field") << 3 << 1 << 2 << QList<int>{3, 153, 226, 1, 163, 226};
    // Blue's last track field is 10, so from 9 the three steps are 10, 110 and 120. The target
    // takes the goal row's mask, the origin keeps the track's.
    QTest::newRow("into the goal row") << 1 << 9 << 3 << QList<int>{120, 160, 227, 9, 154, 226};
    QTest::newRow("within the goal row") << 3 << 310 << 2 << QList<int>{330, 162, 227, 310, 158, 227};
}

void TestMoves::drawsTargetAndOrigin() {
    QFETCH(int, colour);
    QFETCH(int, from);
    QFETCH(int, die);
    QFETCH(QList<int>, drawn);
    Fixture f;
    f.Place(colour, {from, 0, 0, 0});
    f.Thrown(colour, die);
    QVERIFY(f.game.Move(colour, from));
    // No capture, so exactly two draws. A failed QCOMPARE leaves the test, which keeps the
    // indexing below in range.
    QCOMPARE(f.effects.drawn.size(), std::size_t(2));
    QCOMPARE(f.effects.drawn[0], (DrawnField{drawn[0], drawn[1], drawn[2]}));
    QCOMPARE(f.effects.drawn[1], (DrawnField{drawn[3], drawn[4], drawn[5]}));
}

// A six normally lets the colour throw again; finishing must override that, or the turn would stay
// with a colour that has nothing to move. 35 + 6 is one step past field 40, goal field 410.
void TestMoves::finishingWithASixPassesTheTurn() {
    Fixture f;
    f.Place(kRed, {440, 430, 420, 35});
    f.Thrown(kRed, 6);
    QVERIFY(f.game.MoveRed(35));
    // On finishing, all four goal fields are replaced by the marker, not just the piece that
    // moved.
    QCOMPARE(f.Pieces(kRed), (Four{1004, 1004, 1004, 1004}));
    QVERIFY(f.game.State().g_finished[kRed]);
    QVERIFY(f.game.State().g_turn[kBlue]);
    QVERIFY(f.effects.chat.empty()); // no announcements outside an online game
}

// Blue finishes first and yellow second, each with a 1 from its last track field into its first
// goal field (10 to 110, 20 to 210). The two must get different announcements.
void TestMoves::winnerAndFinisherLines() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    s.g_playerName[kBlue] = "Anna";
    s.g_playerName[kYellow] = "Bert";
    f.Place(kBlue, {140, 130, 120, 10});
    f.Place(kYellow, {240, 230, 220, 20});
    f.Thrown(kBlue, 1);
    QVERIFY(f.game.MoveBlue(10));
    f.Thrown(kYellow, 1);
    QVERIFY(f.game.MoveYellow(20));

    QCOMPARE(f.effects.chat.size(), std::size_t(4));
    QCOMPARE(f.effects.chat[0].text, std::string("Anna"));
    // The name opens the line in the player's colour; the announcement continues the same line in
    // the system colour.
    QVERIFY(f.effects.chat[0].newLine);
    QCOMPARE(f.effects.chat[0].colour, s.g_textColour[kBlue]);
    QCOMPARE(f.effects.chat[1].text, std::string(" hat das Spiel gewonnen! Herzlichen Glückwunsch!"));
    QCOMPARE(f.effects.chat[1].colour, s.g_systemColour);
    QVERIFY(!f.effects.chat[1].newLine);
    QCOMPARE(f.effects.chat[2].text, std::string("Bert"));
    QCOMPARE(f.effects.chat[3].text, std::string(" hat alle Figuren nach Hause gebracht!"));
    // Two finishers leave 30 here; the server game in tst_fullgame.cpp, with all four finished,
    // leaves 10.
    QCOMPARE(s.g_finishPoints, 30);
    QVERIFY(!s.g_noWinnerYet);
    // Pieces (still the goal fields), Finished, then the turn passes on.
    QCOMPARE(f.effects.Trace(), std::string("P1>3 F1>3 R1>3 P2>3 F2>3 R2>3"));
    QCOMPARE(f.effects.packets[0].pieces, (Four{140, 130, 120, 110}));
    QVERIFY(f.effects.finishPoints.empty()); // a private game reports no points
}

void TestMoves::pointReportsInPublicGame_data() {
    QTest::addColumn<int>("mover");
    QTest::addColumn<bool>("clientPlays");
    QTest::addColumn<bool>("greenByComputer");
    QTest::addColumn<bool>("reports");
    // The rows pin down who reports: a colour played by a client, or green when the host plays it
    // himself rather than the computer.
    QTest::newRow("client's colour") << 0 << true << false << true;
    QTest::newRow("colour without client") << 0 << false << false << false;
    QTest::newRow("host plays green") << 3 << false << false << true;
    QTest::newRow("computer plays green") << 3 << false << true << false;
}

void TestMoves::pointReportsInPublicGame() {
    QFETCH(int, mover);
    QFETCH(bool, clientPlays);
    QFETCH(bool, greenByComputer);
    QFETCH(bool, reports);
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    s.g_publicGame = true;
    s.g_remotePlays[0] = clientPlays;
    s.g_computer[3] = greenByComputer;
    // The mover must not count as the winner, so an earlier finisher is assumed; from the 40 set
    // below, this finish must report 30.
    s.g_noWinnerYet = false;
    s.g_finishPoints = 40;
    // The goal fields start with the block number, not the colour number: red (0) has block 4 and
    // fields 410 to 440, green (3) has block 3 and 310 to 340.
    const int b = BlockNumber(mover) * 100;
    // Two fields before the last track field, where a yellow piece waits: a capture, then the finish.
    const int before = mover == 0 ? 38 : 28;
    // For red: 38 + 2 = 40 captures yellow, then 40 + 1 = 410 fills the row. For green the same
    // happens from 28 over 30 to 310.
    f.Place(mover, {b + 40, b + 30, b + 20, before});
    f.Place(kYellow, {before + 2, 0, 0, 0});
    f.Thrown(mover, 2);
    QVERIFY(f.game.Move(mover, before));
    f.Thrown(mover, 1);
    QVERIFY(f.game.Move(mover, before + 2));
    QCOMPARE(f.effects.capturePoints, reports ? std::vector<int>{mover} : std::vector<int>{});
    using Reports = std::vector<std::pair<int, int>>;
    // One capture and one finish give at most one report of each kind; without a reporting player
    // both lists stay empty.
    const Reports expected = reports ? Reports{{mover, 30}} : Reports{};
    QCOMPARE(f.effects.finishPoints, expected);
}

// 18 + 3 takes yellow over 19 and 20 to 210. A client sends its pieces and then a 'T' packet that
// carries the finish as a flag, where the server would send an 'F'.
void TestMoves::clientMoveAndFinishPackets() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kClient;
    s.g_onlineGame = true;
    f.Place(kYellow, {240, 230, 220, 18});
    f.Thrown(kYellow, 3);
    QVERIFY(f.game.MoveYellow(18));
    QCOMPARE(f.effects.Trace(), std::string("P2>s T2>s"));
    QCOMPARE(f.effects.packets[0].pieces, (Four{240, 230, 220, 210}));
    QVERIFY(f.effects.packets[1].finished);
    QVERIFY(f.effects.chat.empty()); // the server announces finishers
}

void TestMoves::replayedMoveOnlyCapturesAndDraws() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kClient;
    s.g_onlineGame = true;
    // Red's goal row is full but its finished flag is not set, so a finish check on red would show
    // up in the flag.
    f.Place(kRed, {440, 430, 420, 410});
    f.Place(kBlue, {0, 3, 0, 0});
    f.Thrown(kBlue, 2);
    // The cells already hold the result before the call: blue's piece is on 5 together with green.
    // ExecuteMove must then capture green without sending blue's piece home.
    CGameSetup::Cells(f.game).SetPiece(kBlue, 1, 5);
    CGameSetup::Cells(f.game).SetPiece(kGreen, 0, 5);
    f.game.ExecuteMove(3, 5, kBlue, false);
    QCOMPARE(f.Pieces(kGreen), (Four{0, 0, 0, 0}));
    QVERIFY(f.effects.packets.empty());
    QVERIFY(s.g_turn[kBlue]);     // the turn is the sender's to pass
    QVERIFY(!s.g_finished[kRed]); // nor is the finish checked on a replay
    // Target, origin and the captured piece's house slot.
    QCOMPARE(f.effects.drawn.size(), std::size_t(3));
}

void TestMoves::clickPicksAPiece_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("dieColour"); // -1: no colour has a die (of 3)
    QTest::addColumn<int>("pieceAt");   // where that colour's piece 0 stands
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("after"); // where piece 0 stands afterwards
    QTest::addColumn<bool>("stats");

    // Track field 12 has its corner at (51, 159); blue's goal field 1 at (55, 197), red's at (194, 339).
    QTest::newRow("centre opens statistics") << 200 << 210 << -1 << 0 << true << 0 << true;
    // The centre's bounds are exclusive: a click exactly on x = 172 is outside.
    QTest::newRow("centre edge is no centre") << 172 << 210 << -1 << 0 << false << 0 << false;
    // Inside field 12, whose corner is at (51, 159), so the piece moves 12 + 3 = 15.
    QTest::newRow("track field with blue's die") << 60 << 170 << int(kBlue) << 12 << true << 15 << false;
    // x = 51 lies exactly on the corner and counts as outside, as at the centre.
    QTest::newRow("track field edge is outside") << 51 << 170 << int(kBlue) << 12 << false << 12 << false;
    QTest::newRow("track field without any die") << 60 << 170 << -1 << 0 << false << 0 << false;
    // The click counts as handled because a colour has a die, although red's piece on 5 is not on
    // the clicked field and stays.
    QTest::newRow("first colour with a die has no piece there")
        << 60 << 170 << int(kRed) << 5 << true << 5 << false;
    // 110 + 3 steps in the goal row gives 140.
    QTest::newRow("blue goal field 1") << 60 << 200 << int(kBlue) << 110 << true << 140 << false;
    QTest::newRow("red goal field 1") << 200 << 345 << int(kRed) << 410 << true << 440 << false;
    QTest::newRow("innermost goal is not tested") << 155 << 205 << int(kBlue) << 12 << false << 12 << false;
}

void TestMoves::clickPicksAPiece() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, dieColour);
    QFETCH(int, pieceAt);
    QFETCH(bool, handled);
    QFETCH(int, after);
    QFETCH(bool, stats);
    Fixture f;
    // Rows with -1 keep the fresh board, with no die for any colour.
    if (dieColour >= 0) {
        f.Place(dieColour, {pieceAt, 0, 0, 0});
        f.Thrown(dieColour, 3);
    }
    QCOMPARE(f.game.OnLButtonUp({x, y}), handled);
    // Compared as a count, so opening the statistics twice for one click would fail too.
    QCOMPARE(f.effects.statsOpened, stats ? 1 : 0);
    if (dieColour >= 0)
        QCOMPARE(f.game.Cells().Piece(dieColour, 0), after);
}

// Runs with a core application but without a GUI, so no display is needed even for the mouse
// tests; clicks are passed in as plain coordinates.
QTEST_GUILESS_MAIN(TestMoves)
#include "tst_moves.moc"
