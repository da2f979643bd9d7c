// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turn flow: movability, throwing, passing the turn, the opening, new games, the computer timer, the die.
#include "game/gamesetup.h"
#include "game/imageids.h"
#include "recorder.h"

#include <QTest>

#include <numeric>
#include <set>

using namespace tavo;
using namespace tavo::test;
using Four = std::array<int, 4>;
// The macro takes a single argument, so the comma in std::array<int, 4> would split it. The alias
// Four hides that comma and lets the arrays travel through the test data columns.
Q_DECLARE_METATYPE(Four)

class TestTurnFlow : public QObject {
    Q_OBJECT
private slots:
    void movability_data();
    void movability();
    void throwSequence_data();
    void throwSequence();
    void openingWaitsForAPress();
    void pendingDieMustBeUsedFirst();
    void sixAfterMoveThrowsAgain();
    void finishedColoursAreSkipped();
    void lastFinisherEndsTheGame();
    void dieFaces();
    void resetAndNewGame();
    void newGameDuringOnlineGameOnlyResetsFaces();
    void timerPicksTheColourOnTurn();
    void serverPacketsForThrowAndPass();
    void clientPacketsForThrowAndPass();
    void randomDieIsUniformAndSeedable();
    void throwsInOneMillisecondDoNotRepeat();
};

// Expected states as the rows use them: 1 is a piece that can move with this die, 0 one that is
// out but cannot, and 2 one that is in the house or parked for good in the goal row.
void TestTurnFlow::movability_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<Four>("cells");
    QTest::addColumn<int>("die");
    QTest::addColumn<Four>("states");

    QTest::newRow("all home") << 0 << Four{0, 0, 0, 0} << 6 << Four{2, 2, 2, 2};
    QTest::newRow("free track move") << 0 << Four{5, 0, 0, 0} << 3 << Four{1, 2, 2, 2};
    // 5 + 3 lands on 8, where red's own second piece stands, so the first piece gets 0. The second
    // goes from 8 to the free 11 and gets 1.
    QTest::newRow("blocked by own") << 0 << Four{5, 8, 0, 0} << 3 << Four{0, 1, 2, 2};
    QTest::newRow("foreign target is fine") << 1 << Four{12, 0, 0, 0} << 2 << Four{1, 2, 2, 2};
    // For red 40 is the last track cell and four goal cells follow, so 4 is the largest die this
    // piece can use.
    QTest::newRow("overshoot") << 0 << Four{40, 0, 0, 0} << 5 << Four{0, 2, 2, 2};
    QTest::newRow("innermost parked") << 0 << Four{440, 38, 0, 0} << 1 << Four{2, 1, 2, 2};
    QTest::newRow("goal 3 behind innermost parked") << 0 << Four{430, 440, 0, 0} << 1 << Four{2, 2, 2, 2};
    QTest::newRow("goal 3 alone moves") << 0 << Four{430, 0, 0, 0} << 1 << Four{1, 2, 2, 2};
    QTest::newRow("goal 2 behind 3 and 4 parked") << 1 << Four{120, 130, 140, 0} << 1 << Four{2, 2, 2, 2};
    // From 120 a 1 leads to the empty 130, so this piece still has a move and must not count as
    // parked, although 140 is already taken.
    QTest::newRow("goal 2 with gap jumps") << 1 << Four{120, 140, 0, 0} << 1 << Four{1, 2, 2, 2};
    // Goal pieces may pass their own: 220 with a 2 goes over 230 to the free 240. The piece on 230
    // would need a fifth goal cell, so it gets 0 rather than 2.
    QTest::newRow("goal 2 jumps to innermost") << 2 << Four{220, 230, 0, 0} << 2 << Four{1, 0, 2, 2};
    // The outermost goal cell is the exception to parking. With 320 to 340 filled the piece on 310
    // can't go anywhere, yet its state is 0 and not 2.
    QTest::newRow("goal 1 behind full row is not parked")
        << 3 << Four{310, 320, 330, 340} << 1 << Four{0, 2, 2, 2};
    // Markers of a finished colour give 0 throughout, unlike parked pieces, which give 2.
    QTest::newRow("finished marker") << 3 << Four{1003, 1003, 1003, 1003} << 4 << Four{0, 0, 0, 0};
    // Die 0 means nothing has been thrown. Pieces on the track then can't move, while those in the
    // house keep their 2.
    QTest::newRow("no die") << 0 << Four{5, 0, 0, 0} << 0 << Four{0, 2, 2, 2};
}

// ComputeMovable is called directly, without a throw or a turn, and leaves its result in
// g_movable, which is compared piece by piece.
void TestTurnFlow::movability() {
    QFETCH(int, colour);
    QFETCH(Four, cells);
    QFETCH(int, die);
    QFETCH(Four, states);
    Fixture f;
    f.Place(colour, cells);
    f.game.ComputeMovable(colour, die);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(f.game.State().g_movable[i]), states[i]);
}

// A sequence of presses of one colour's die button, with the colour's turn checked after each.
void TestTurnFlow::throwSequence_data() {
    QTest::addColumn<Four>("cells");
    QTest::addColumn<QList<int>>("dice");
    QTest::addColumn<QList<bool>>("keepsTurn"); // after each throw
    QTest::addColumn<Four>("after");

    // With no piece able to move, a colour has three tries for a six. The turn stays after the 1
    // and the 2 and goes after the third miss.
    QTest::newRow("three throws from home, then pass")
        << Four{0, 0, 0, 0} << QList<int>{1, 2, 3} << QList<bool>{true, true, false} << Four{0, 0, 0, 0};
    // The six puts the piece on the start cell within the press itself, with no move call, and so
    // is used up at once.
    QTest::newRow("six on second throw brings a piece out and throws again")
        << Four{0, 0, 0, 0} << QList<int>{2, 6} << QList<bool>{true, true} << Four{1, 0, 0, 0};
    QTest::newRow("six on third throw")
        << Four{0, 0, 0, 0} << QList<int>{2, 3, 6} << QList<bool>{true, true, true} << Four{1, 0, 0, 0};
    QTest::newRow("blocked piece and a 1..5 pass at once")
        << Four{437, 440, 0, 0} << QList<int>{4} << QList<bool>{false} << Four{437, 440, 0, 0};
    // 40 + 6 runs past the goal row and the other three are parked, so nothing can use the six.
    // The turn stays all the same, because a six always earns another throw.
    QTest::newRow("blocked piece and a six throws again")
        << Four{40, 440, 430, 420} << QList<int>{6} << QList<bool>{true} << Four{40, 440, 430, 420};
    QTest::newRow("parked pieces count as home")
        << Four{440, 0, 0, 0} << QList<int>{5, 5, 5} << QList<bool>{true, true, false} << Four{440, 0, 0, 0};
    // The piece on 1 blocks the way out of the house. It could itself go on to 7, but this test
    // makes no moves, so the cells stay as they were.
    QTest::newRow("six with own piece on start does not leave the house")
        << Four{1, 0, 0, 0} << QList<int>{6} << QList<bool>{true} << Four{1, 0, 0, 0};
    // 38 + 6 would reach 440 exactly (39, 40, 410, 420, 430, 440), so there is a real alternative
    // here, and leaving the house must still win over it.
    QTest::newRow("six leaves the house before any other move")
        << Four{38, 0, 0, 0} << QList<int>{6} << QList<bool>{true} << Four{38, 1, 0, 0};
}

// Plays each row one throw at a time. The dice are pushed singly, so a press that threw twice or
// not at all would show up in the count at the end.
void TestTurnFlow::throwSequence() {
    QFETCH(Four, cells);
    QFETCH(QList<int>, dice);
    QFETCH(QList<bool>, keepsTurn);
    QFETCH(Four, after);
    Fixture f;
    f.Place(kRed, cells);
    f.GiveTurn(kRed);
    for (int n = 0; n < dice.size(); ++n) {
        f.die.Push({dice[n]});
        QVERIFY(f.game.OnDiceRed());
        QCOMPARE(f.game.State().g_turn[kRed], keepsTurn[n]);
        // No colour is finished, so a passed turn must arrive at blue. Checking both colours
        // catches a turn that is lost or held twice.
        QCOMPARE(f.game.State().g_turn[kBlue], !keepsTurn[n]);
    }
    QCOMPARE(f.Pieces(kRed), after);
    QCOMPARE(int(f.game.State().g_throwCount[kRed]), int(dice.size()));
    // g_diceStats is indexed by face minus one. For the dice 5, 5, 5 entry 4 must hold 3.
    QCOMPARE(int(f.game.State().g_diceStats[kRed][dice.last() - 1]),
             int(std::count(dice.begin(), dice.end(), dice.last())));
}

void TestTurnFlow::openingWaitsForAPress() {
    Fixture f;
    // Even with four computer colours the timer must not open the game. The first throw has to
    // come from a press.
    CGameSetup::State(f.game).g_computer.fill(true);
    for (int tick = 0; tick < 20; ++tick)
        f.game.OnComputerTimer();
    QCOMPARE(f.game.State().g_throwCount, (std::array<std::uint16_t, 4>{0, 0, 0, 0}));
    QVERIFY(f.game.State().g_firstThrowPending);

    f.die.Push({3});
    // Yellow's press claims the opening: the pending flag falls and the other colours lose their
    // right to throw.
    QVERIFY(f.game.OnDiceYellow());
    const auto& s = f.game.State();
    QVERIFY(!s.g_firstThrowPending);
    QCOMPARE(int(s.g_throwCount[kYellow]), 1);
    QCOMPARE(s.g_turn, (std::array<bool, 4>{false, false, true, false})); // yellow throws on from home
    QCOMPARE(f.game.Cells().Die(kYellow), 3);
    // The press of another colour is now refused.
    QVERIFY(!f.game.OnDiceRed());
}

// A throw that leaves a move open blocks the button until the move is made, whereas a six that
// brings a piece out by itself does not.
void TestTurnFlow::pendingDieMustBeUsedFirst() {
    Fixture f;
    f.Place(kBlue, {12, 0, 0, 0});
    f.GiveTurn(kBlue);
    f.die.Push({6});
    QVERIFY(f.game.OnDiceBlue()); // brings a piece out
    QCOMPARE(f.Pieces(kBlue), (Four{12, 11, 0, 0}));
    f.die.Push({4});
    QVERIFY(f.game.OnDiceBlue()); // move is now pending
    // Both pieces could use the 4 (12 to 16, 11 to 15), so the die is still open. The refused
    // press must not count as a throw, hence the 2 below.
    QVERIFY(!f.game.OnDiceBlue());
    QCOMPARE(int(f.game.State().g_throwCount[kBlue]), 2);
    // The move functions take the cell the piece stands on, not the number of the piece.
    QVERIFY(f.game.MoveBlue(12));
    QVERIFY(!f.game.State().g_turn[kBlue]); // a 4 ends the turn
    QVERIFY(f.game.State().g_turn[kYellow]);
}

void TestTurnFlow::sixAfterMoveThrowsAgain() {
    Fixture f;
    f.Place(kGreen, {35, 31, 0, 0});
    f.GiveTurn(kGreen);
    f.Place(kGreen, {35, 32, 33, 34}); // nothing in the house: a six is a plain move
    f.die.Push({6});
    QVERIFY(f.game.OnDiceGreen());
    // The track closes at 40, so 35 + 6 is 41 and lands on cell 1. Green's own start is 31, which
    // makes this an ordinary track cell for it.
    QVERIFY(f.game.MoveGreen(35));
    QCOMPARE(f.Pieces(kGreen), (Four{1, 32, 33, 34}));
    QVERIFY(f.game.State().g_turn[kGreen]);
    QVERIFY(!f.game.MoveGreen(32)); // the six is used
    f.die.Push({3});
    QVERIFY(f.game.OnDiceGreen());
    // The 3 leads to 35, which is free only because the first move took the piece away from there.
    QVERIFY(f.game.MoveGreen(32));
    QVERIFY(f.game.State().g_turn[kRed]);
}

void TestTurnFlow::finishedColoursAreSkipped() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_finished[kBlue] = true;
    // Yellow gets only the flag and no markers on its pieces, so skipping it has to rest on
    // g_finished.
    s.g_finished[kYellow] = true;
    f.Place(kBlue, {1001, 1001, 1001, 1001});
    f.GiveTurn(kRed);
    // Three misses from the house use up red's tries, which forces a pass over blue and yellow to
    // green.
    f.die.Push({1, 1, 1});
    for (int n = 0; n < 3; ++n)
        f.game.OnDiceRed();
    QCOMPARE(s.g_turn, (std::array<bool, 4>{false, false, false, true}));
    QCOMPARE(f.effects.faces[kGreen], int(ico::kPersonActive));

    // A press for a finished colour that holds the turn passes it on.
    s.g_turn = {false, true, false, false};
    // The press returns false because nothing was thrown, yet it still changes the state: the turn
    // goes over the finished yellow to green.
    QVERIFY(!f.game.OnDiceBlue());
    QCOMPARE(s.g_turn, (std::array<bool, 4>{false, false, false, true}));
}

void TestTurnFlow::lastFinisherEndsTheGame() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    s.g_finished = {true, true, true, false};
    // Green's track ends at 30, so 28 + 6 runs over 29, 30, 310, 320 and 330 to 340, the one goal
    // cell still empty. The six passes over the three pieces already there.
    f.Place(kGreen, {330, 320, 310, 28});
    f.GiveTurn(kGreen);
    f.die.Push({6});
    QVERIFY(f.game.OnDiceGreen());
    QVERIFY(f.game.MoveGreen(28));
    QVERIFY(s.g_finished[kGreen]);
    // A six would normally give another throw, but with the last colour finished nobody may hold
    // the turn any more.
    QCOMPARE(s.g_turn, (std::array<bool, 4>{false, false, false, false}));
    QCOMPARE(f.effects.chat.back().text, std::string("Alle Figuren wurden sicher ins Ziel gezogen!"));
    QCOMPARE(f.effects.packets.back().type, 'E');
    QCOMPARE(f.effects.packets.back().dest, 3);
    for (int c = 0; c < 4; ++c)
        QVERIFY(!f.game.OnDice(c));
    // Earlier records are dropped so that the timer list below holds only what this one tick did.
    f.effects.Clear();
    f.game.OnComputerTimer();
    QCOMPARE(f.effects.timer, std::vector<int>{-1}); // timer 2 stops
}

void TestTurnFlow::dieFaces() {
    Fixture f;
    CGameSetup::State(f.game).g_computer[kBlue] = true;
    f.Place(kRed, {5, 0, 0, 0});
    f.GiveTurn(kRed);
    f.die.Push({4});
    f.game.OnDiceRed();
    // The face is a base icon plus the die. The thrown series shows while the colour still holds
    // the turn, the last-die series once it has passed on.
    QCOMPARE(f.effects.faces[kRed], ico::kPersonThrown + 4);
    QVERIFY(f.game.MoveRed(5));
    QCOMPARE(f.effects.faces[kRed], ico::kPersonLastDie + 4);
    QCOMPARE(f.effects.faces[kBlue], int(ico::kComputerActive));
    // Blue has no piece out, so it takes all three throws to end its turn. The first leaves the
    // thrown face standing, the third replaces it.
    f.die.Push({2, 2, 2});
    f.game.OnDiceBlue();
    QCOMPARE(f.effects.faces[kBlue], ico::kComputerThrown + 2);
    f.game.OnDiceBlue();
    f.game.OnDiceBlue();
    QCOMPARE(f.effects.faces[kBlue], ico::kComputerLastDie + 2);
    QCOMPARE(f.effects.faces[kYellow], int(ico::kPersonActive));
}

void TestTurnFlow::resetAndNewGame() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    // Everything a new game must clear is set to something else first, along with the few settings
    // it must keep, so a value that was never touched can't pass by chance.
    s.g_computer[kYellow] = true;
    s.g_computerSpeedMs = 750;
    s.g_noWinnerYet = false;
    f.Place(kRed, {5, 0, 0, 0});
    f.Place(kYellow, {1002, 1002, 1002, 1002});
    s.g_finished[kYellow] = true;
    f.Thrown(kRed, 3);
    s.g_lastDie[kRed] = 3;
    s.g_diceStats[kRed][2] = 7;
    s.g_throwCount[kRed] = 7;

    f.game.OnGameNewConfirmed();
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(f.Pieces(c), (Four{0, 0, 0, 0}));
        QCOMPARE(f.game.Cells().Die(c), 0);
        QCOMPARE(int(s.g_throwCount[c]), 0);
        QCOMPARE(int(s.g_lastDie[c]), 0);
        // All four colours hold the turn at once after a reset. Together with g_firstThrowPending
        // this lets whichever is pressed first open the game.
        QVERIFY(s.g_turn[c]);
        QVERIFY(!s.g_finished[c]);
    }
    QCOMPARE(int(s.g_diceStats[kRed][2]), 0);
    QVERIFY(s.g_firstThrowPending);
    QCOMPARE(int(s.g_tries), 0);
    QVERIFY(!s.g_noWinnerYet);      // left alone
    QVERIFY(s.g_computer[kYellow]); // left alone
    // The computer timer is started again at the speed that was set, not at a default.
    QCOMPARE(f.effects.timer, std::vector<int>{750});
    QCOMPARE(f.effects.redraws, 1);
    // Yellow is the only computer colour, so only its face differs.
    QCOMPARE(f.effects.faces, (std::array<int, 4>{139, 139, 138, 139}));
}

// During an online game the confirmed command must leave the board alone: the piece stays on 5 and
// nothing is redrawn.
void TestTurnFlow::newGameDuringOnlineGameOnlyResetsFaces() {
    Fixture f;
    CGameSetup::State(f.game).g_onlineGame = true;
    f.Place(kRed, {5, 0, 0, 0});
    f.game.OnGameNewConfirmed();
    QCOMPARE(f.Pieces(kRed), (Four{5, 0, 0, 0}));
    QCOMPARE(f.effects.redraws, 0);
    QCOMPARE(f.effects.faces, (std::array<int, 4>{139, 139, 139, 139}));
}

void TestTurnFlow::timerPicksTheColourOnTurn() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_computer = {true, false, true, false};
    f.GiveTurn(kBlue); // a person colour: the timer does nothing
    f.game.OnComputerTimer();
    QCOMPARE(int(s.g_throwCount[kBlue]), 0);
    f.GiveTurn(kYellow);
    f.die.Push({2});
    f.game.OnComputerTimer();
    QCOMPARE(int(s.g_throwCount[kYellow]), 1); // exactly one throw per tick
    // A 2 from the house was only the first of three tries, so yellow still holds the turn. It is
    // the finished flag alone that keeps the next tick from throwing.
    s.g_finished[kYellow] = true;
    f.game.OnComputerTimer(); // a finished colour is not picked
    QCOMPARE(int(s.g_throwCount[kYellow]), 1);
}

void TestTurnFlow::serverPacketsForThrowAndPass() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    // Only red is played by a client. Green and blue stay with the server, so the turn goes out
    // once and comes back once.
    s.g_remotePlays = {true, false, false};
    f.Place(kGreen, {35, 0, 0, 0});
    f.GiveTurn(kGreen);
    f.die.Push({4});
    QVERIFY(f.game.OnDiceGreen());
    QCOMPARE(f.effects.packets.size(), std::size_t(1));
    const SentPacket dice = f.effects.packets[0];
    QCOMPARE(dice.type, 'D');
    QCOMPARE(dice.dest, 3);
    QCOMPARE(dice.value, 3);
    QCOMPARE(dice.extra, -1);
    QCOMPARE(dice.die, 4);
    QCOMPARE(dice.tries, 1);

    QVERIFY(f.game.MoveGreen(35));
    // Pieces to all, then the turn goes to red's client: TurnChange (red's seat left out) and Turn.
    QCOMPARE(f.effects.Trace(), std::string("D3>3 P3>3 R3>3 T3>0"));
    QCOMPARE(f.effects.packets[1].pieces, (Four{39, 0, 0, 0}));
    QCOMPARE(f.effects.packets[2].extra, 0);
    QCOMPARE(f.effects.packets[3].tries, 0);
    // While a client plays, the server holds no turn locally and keeps the colour in
    // g_remoteTurnColour. Without the cleared g_turn its own buttons would still accept throws.
    QCOMPARE(s.g_remoteTurnColour, 0);
    QCOMPARE(s.g_turn, (std::array<bool, 4>{false, false, false, false}));
    QCOMPARE(f.effects.chatFocus, 1);

    // Red's client ends its turn; the server passes on to blue, which it plays itself.
    f.effects.Clear();
    QVERIFY(f.game.PassTurn(kRed));
    // Blue is played at the server, so the change of turn is announced but no turn packet follows
    // it.
    QCOMPARE(f.effects.Trace(), std::string("R0>3"));
    QCOMPARE(f.effects.packets[0].extra, 1);
    QCOMPARE(s.g_remoteTurnColour, -1);
    QVERIFY(s.g_turn[kBlue]);
}

void TestTurnFlow::clientPacketsForThrowAndPass() {
    Fixture f;
    auto& s = CGameSetup::State(f.game);
    s.g_netRole = kClient;
    s.g_onlineGame = true;
    s.g_finished[kYellow] = true; // a client does not skip finished colours itself
    f.GiveTurn(kBlue);
    f.die.Push({1, 2, 3});
    f.game.OnDiceBlue();
    f.game.OnDiceBlue();
    QCOMPARE(f.effects.Trace(), std::string("D1>s D1>s"));
    QCOMPARE(f.effects.packets[1].tries, 2);
    f.game.OnDiceBlue();
    // Only the third miss adds a turn packet. The client tells the server that it is done and
    // gives the turn to nobody itself.
    QCOMPARE(f.effects.Trace(), std::string("D1>s D1>s D1>s T1>s"));
    QVERIFY(!f.effects.packets[3].finished);
    QCOMPARE(s.g_turn, (std::array<bool, 4>{false, false, false, false}));
    QCOMPARE(f.effects.faces[kYellow], 0); // the server's packets set the next face
    QCOMPARE(f.effects.faces[kBlue], ico::kPersonLastDie + 3);
}

void TestTurnFlow::randomDieIsUniformAndSeedable() {
    CRandomDie a(42), b(42), c(43);
    std::array<int, 6> counts{};
    bool differs = false;
    const int n = 60000;
    // The dice with equal seeds must agree on every throw. The one with another seed needs to
    // differ only once, since single throws often match by chance.
    for (int k = 0; k < n; ++k) {
        const int d = a();
        QCOMPARE(b(), d);
        differs = differs || c() != d;
        QVERIFY(d >= 1 && d <= 6);
        ++counts[d - 1];
    }
    QVERIFY(differs);
    // Each face is expected 10000 times. If every count were off by 100, the sum would be 6 times
    // 100 * 100 / 10000, which is 6. The seed is fixed, so the outcome is the same on every run.
    double chi2 = 0;
    for (int count : counts)
        chi2 += (count - n / 6.0) * (count - n / 6.0) / (n / 6.0);
    QVERIFY2(chi2 < 20.5, qPrintable(QString::number(chi2))); // p = 0.001 at 5 degrees of freedom
}

// Reseeding from the clock before each throw made throws within one millisecond repeat.
void TestTurnFlow::throwsInOneMillisecondDoNotRepeat() {
    CNullGameEffects effects;
    CGame game(effects);
    std::set<int> faces;
    std::array<int, 6> pairs{};
    int previous = 0;
    for (int n = 0; n < 600; ++n) {
        // Red is put back to its first try before each throw. Otherwise a third miss from the
        // house would pass the turn and later presses would be refused.
        CGameSetup::State(game).g_turn = {true, false, false, false};
        CGameSetup::State(game).g_firstThrowPending = false;
        CGameSetup::State(game).g_tries = 0;
        game.OnDiceRed();
        const int d = game.State().g_lastDie[kRed];
        faces.insert(d);
        if (d == previous)
            ++pairs[d - 1];
        previous = d;
    }
    QCOMPARE(faces.size(), std::size_t(6));
    // Independent throws repeat the previous face about one time in six, not every time.
    const int repeats = std::accumulate(pairs.begin(), pairs.end(), 0);
    // About 100 repeats are expected in 600 throws, so 200 leaves ample room for chance, while a
    // die that repeats within a millisecond would come close to 600.
    QVERIFY2(repeats < 200, qPrintable(QString::number(repeats)));
}

QTEST_GUILESS_MAIN(TestTurnFlow)
#include "tst_turnflow.moc"
