// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computer player: threat counts, the seven preference rules, ties, the frame and the move request.
#include "game/autoplay.h"
#include "game/gamesetup.h"
#include "recorder.h"

#include <QTest>

using namespace tavo;
using namespace tavo::test;
using Four = std::array<int, 4>;
// Tests how the computer picks a piece: the threat count alone, the rule that decides, the figures
// kept behind a decision, and the move made on a real game. CMoveEvaluator sees the board with the
// mover as red and the opponents a, b and c starting on 11, 21 and 31. Init comes first, as the
// counts and picks work on the position it is given. Pieces are numbered from 1, and 0 names none.
// The alias Four is needed because the macro would split std::array<int, 4> at its comma.
Q_DECLARE_METATYPE(Four)

namespace {
// Such a piece threatens nothing and is not at home either, so filling up with G gives an opponent
// an empty house.
constexpr int G = 1000; // an opponent piece in its goal row
}

class TestComputerPlayer : public QObject {
    Q_OBJECT
private slots:
    void threatCount_data();
    void threatCount();
    void decidingRule_data();
    void decidingRule();
    void recordOfADecision();
    void everyColourDecidesAsRedWouldOnTheTurnedBoard();
    void requestsTheMoveWithTheRealCell_data();
    void requestsTheMoveWithTheRealCell();
    void refusedRequestAfterPassChangesNothing();
};

// A threat is an opponent piece one to six fields behind that can land on the field before it
// turns into its own goal row. An opponent's start field counts one more while that opponent has a
// piece at home.
void TestComputerPlayer::threatCount_data() {
    QTest::addColumn<Four>("a");
    QTest::addColumn<Four>("b");
    QTest::addColumn<Four>("c");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("threat");

    const Four none{G, G, G, G};
    QTest::newRow("two pieces behind") << Four{7, G, G, G} << Four{9, G, G, G} << none << 10 << 2;
    // B on 5 is exactly six behind 11, but with a piece still at home its 6 is not counted for the
    // piece on the track. The next row empties the house, and the same distance counts.
    QTest::newRow("six ahead, house occupied") << none << Four{5, 0, G, G} << none << 11 << 0;
    QTest::newRow("six ahead, house empty") << none << Four{5, G, G, G} << none << 11 << 1;
    QTest::newRow("seven ahead") << none << Four{4, G, G, G} << none << 11 << 0;
    QTest::newRow("same field") << Four{10, G, G, G} << none << none << 10 << 0;
    QTest::newRow("A's start while A has a piece home") << Four{0, G, G, G} << none << none << 11 << 1;
    QTest::newRow("A's start once A's house is empty") << Four{5, 15, 25, 35} << none << none << 11 << 0;
    QTest::newRow("C on its last field spares 31..36") << none << none << Four{30, G, G, G} << 33 << 0;
    // C leaves the track after 30. From 28 a 2 lands on 30, while the 4 needed for 32 in the next
    // row would take it to progress 42, inside its goal row.
    QTest::newRow("C short of its goal entry") << none << none << Four{28, G, G, G} << 30 << 1;
    QTest::newRow("C would pass its goal entry") << none << none << Four{28, G, G, G} << 32 << 0;
    QTest::newRow("across field 40") << Four{38, G, G, G} << none << none << 2 << 1;
    QTest::newRow("goal row is safe") << Four{38, G, G, G} << none << none << 420 << 0;
    // B's two pieces at home count once together; A on 17, four fields behind, makes the second
    // threat.
    QTest::newRow("B's start and A's chaser") << Four{17, G, G, G} << Four{0, 0, G, G} << none << 21 << 2;
    QTest::newRow("B short of its goal entry on its start") << none << Four{17, 0, G, G} << none << 21 << 1;
}

void TestComputerPlayer::threatCount() {
    QFETCH(Four, a);
    QFETCH(Four, b);
    QFETCH(Four, c);
    QFETCH(int, field);
    QFETCH(int, threat);
    CMoveEvaluator e;
    // The die and the mover's own pieces are only fillers here: the expected counts depend on the
    // opponents alone.
    e.Init(1, {0, 0, 0, 0}, a, b, c);
    QCOMPARE(e.ThreatCount(field), threat);
}

// Boards in the mover's frame (red's frame is the identity), with the piece chosen and the rule
// that decides: the rules before it name nothing.
void TestComputerPlayer::decidingRule_data() {
    QTest::addColumn<int>("die");
    QTest::addColumn<Four>("own");
    QTest::addColumn<Four>("a");
    QTest::addColumn<Four>("b");
    QTest::addColumn<Four>("c");
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("rule"); // 1..7 in their order

    const Four home{0, 0, 0, 0};
    QTest::newRow("only movable piece walks into danger")
        << 3 << Four{5, 0, 0, 0} << Four{6, 0, 0, 0} << home << home << 1 << 1;
    QTest::newRow("goal entry") << 3 << Four{10, 38, 0, 0} << home << home << home << 2 << 2;
    // Both pieces can enter the goal. A on 34 threatens 39 at five fields, but not 40 at six,
    // because A still has pieces at home; so piece 1 has the higher threat.
    QTest::newRow("goal entry, higher threat first")
        << 2 << Four{39, 40, 0, 0} << Four{34, 0, 0, 0} << home << home << 1 << 2;
    // Field 38 is under seven threats: four from A, two from B (37 and 32, the latter six behind
    // with no B piece at home) and one from C. That is one too many for rule 2, so the same piece
    // is left to the fallback.
    QTest::newRow("goal entry not taken above threat 6") << 3 << Four{38, 10, 0, 0} << Four{33, 34, 35, 36}
                                                         << Four{37, 32, G, G} << Four{35, G, G, G} << 1 << 7;
    // A's last piece on 35 has progress 25, and 32 + 3 hits it.
    QTest::newRow("capture of a last piece past progress 20")
        << 3 << Four{5, 32, 0, 0} << Four{35, G, G, G} << home << home << 2 << 3;
    // A on 30 has progress exactly 20, so rule 3 must name nothing although 27 + 3 would capture.
    // This row guards the boundary.
    QTest::newRow("last piece at progress 20 is not hunted")
        << 3 << Four{5, 27, 0, 0} << Four{30, G, G, G} << home << home << 2 << 4;
    // B on 17 can hit 20 with a 3. The target 22 is only five ahead of B, yet B turns into its
    // goal row after 20 and cannot follow.
    QTest::newRow("escape ignores a chaser that must enter its goal")
        << 2 << Four{5, 20, 0, 0} << home << Four{17, 0, 0, 0} << home << 2 << 4;
    QTest::newRow("clear the start field") << 2 << Four{5, 1, 0, 0} << home << home << home << 2 << 5;
    QTest::newRow("start field stays with nobody home")
        << 2 << Four{1, 5, 9, 13} << home << home << home << 4 << 7;
    QTest::newRow("advance in the goal row") << 2 << Four{5, 410, 0, 0} << home << home << home << 2 << 6;
    // C on 9 with an empty house reaches 15 with a 6 but not 17, so piece 2 sheds one threat and
    // piece 1 sheds none.
    QTest::newRow("fallback by gain") << 2 << Four{5, 15, 0, 0} << home << home << Four{9, G, G, G} << 2 << 7;
    QTest::newRow("fallback tie goes to the higher piece")
        << 2 << Four{9, 31, 0, 0} << Four{32, 0, 0, 0} << Four{10, 0, 0, 0} << Four{G, G, G, G} << 2 << 7;
    QTest::newRow("nothing movable") << 5 << Four{40, 440, 0, 0} << home << home << home << 0 << 0;
}

void TestComputerPlayer::decidingRule() {
    QFETCH(int, die);
    QFETCH(Four, own);
    QFETCH(Four, a);
    QFETCH(Four, b);
    QFETCH(Four, c);
    QFETCH(int, piece);
    QFETCH(int, rule);
    CMoveEvaluator e;
    e.Init(die, own, a, b, c);
    const std::array<int, 7> picks{e.PickOnlyMovable(), e.PickGoalEntry(),  e.PickLastPieceCapture(),
                                   e.PickEscape(),      e.PickClearStart(), e.PickGoalAdvance(),
                                   e.PickFallback()};
    // Rule r sits at index r - 1. An earlier rule naming a piece would mean that the row no longer
    // tests the rule it is meant for.
    for (int r = 1; r < rule; ++r)
        QVERIFY2(picks[r - 1] == 0, qPrintable(QString("rule %1 named piece %2").arg(r).arg(picks[r - 1])));
    // Rule 0 marks a position with no move; only the final decision is checked then.
    if (rule > 0)
        QCOMPARE(picks[rule - 1], piece);
    QCOMPARE(e.Decide(), piece);
}

void TestComputerPlayer::recordOfADecision() {
    CMoveEvaluator e;
    // Own pieces on 9 (to 11, A's start, with B's piece on 10 behind it), 31 (to 33, A's piece on 32),
    // 410 (to 430) and at home.
    e.Init(2, {9, 31, 410, 0}, {32, 0, 0, 0}, {10, 0, 0, 0}, {G, G, G, G});
    // The piece in the goal row counts as out; only the one at home does not.
    QCOMPARE(e.ownOut, 3);
    QCOMPARE(e.target, (CMoveEvaluator::Four{11, 33, 430, 0}));
    QCOMPARE(e.threatNow, (CMoveEvaluator::Four{0, 0, 0, 0}));
    QCOMPARE(e.threatAfter, (CMoveEvaluator::Four{2, 1, 0, 0}));
    // Gain is the threat now minus the threat after, so walking into danger is negative: 0 - 2 for
    // the first piece.
    QCOMPARE(e.gain, (CMoveEvaluator::Four{-2, -1, 0, 0}));
    // The first two pieces tie at -33, the same tie that the fallback row with these opponents
    // settles for the higher piece.
    QCOMPARE(e.score, (CMoveEvaluator::Four{-33, -33, CMoveEvaluator::kGoalRowScore, 0}));
    QCOMPARE(e.movable, (std::array<std::uint8_t, 4>{1, 1, 1, 0}));
    // Progress is counted from each opponent's own start: A on 32 is 32 - 10 = 22, B on 10 is 10 -
    // 20 + 40 = 30, and pieces at home are 0.
    QCOMPARE(e.progressA, (CMoveEvaluator::Four{22, 0, 0, 0}));
    QCOMPARE(e.progressB, (CMoveEvaluator::Four{30, 0, 0, 0}));
}

// Turning the board so that the mover becomes red must not change what it sees or chooses.
void TestComputerPlayer::everyColourDecidesAsRedWouldOnTheTurnedBoard() {
    CNullGameEffects effects;
    CGame played(effects, CRandomDie(11));
    CGame probe(effects);
    CGame turned(effects);
    int decisions = 0;
    const auto turn = [](int c, int k, int v) { // piece of colour k as a piece of colour k - c
        const int to = (k - c + 4) % 4;
        // Adding 39 before the modulo keeps the value from going negative: with c = 3, field 1
        // gives 10 % 40 + 1 = 11. With c = 1, blue's start 11 becomes red's start 1.
        if (IsTrackField(v))
            return (v - 10 * c + 39) % 40 + 1;
        // The goal step is the tens digit, so 120 gives 2, and only the colour's base changes.
        if (IsGoalField(k, v))
            return GoalField(to, v % 100 / 10);
        return v == 0 ? 0 : FinishedMarker(to);
    };
    // The played game supplies realistic positions. It is handed over as const, so the dice are
    // set on two other games, one with the same board and one with the turned board.
    PlayComputerGame(played, 0, 100000, [&](const CGame& g) {
        // Red is left out because turning by 0 changes nothing.
        for (int c = 1; c < 4; ++c) {
            // All sixteen cells are written anew, so nothing of the previous position stays on the
            // turned board.
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 4; ++i)
                    CGameSetup::Cells(turned).SetPiece((k - c + 4) % 4, i, turn(c, k, g.Cells().Piece(k, i)));
            CGameSetup::Cells(probe) = g.Cells();
            for (int die = 1; die <= 6; ++die) {
                CGameSetup::Cells(probe).SetDie(c, die);
                CGameSetup::Cells(turned).SetDie(kRed, die);
                const CMoveEvaluator mine = probe.Evaluate(c);
                const CMoveEvaluator red = turned.Evaluate(kRed);
                QCOMPARE(mine.own, red.own);
                QCOMPARE(mine.threatAfter, red.threatAfter);
                QCOMPARE(mine.score, red.score);
                QCOMPARE(mine.Decide(), red.Decide());
                ++decisions;
            }
        }
    });
    // Guards against a loop that compared next to nothing. A position adds 3 colours times 6 dice,
    // 18 decisions, so at least 56 positions are needed.
    QVERIFY(decisions > 1000);
}

// The evaluator works with turned fields, but the move must use the real ones. Green's 5 is 15
// from the mover's side, and a 3 has to end on 8, not 18.
void TestComputerPlayer::requestsTheMoveWithTheRealCell_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<Four>("cells");
    QTest::addColumn<int>("die");
    QTest::addColumn<Four>("after");
    QTest::newRow("green on the track") << 3 << Four{5, 0, 0, 0} << 3 << Four{8, 0, 0, 0};
    QTest::newRow("green into its goal") << 3 << Four{29, 0, 0, 0} << 2 << Four{310, 0, 0, 0};
    QTest::newRow("blue deeper in its goal") << 1 << Four{0, 110, 0, 0} << 3 << Four{0, 140, 0, 0};
    QTest::newRow("yellow across field 40") << 2 << Four{39, 0, 0, 0} << 4 << Four{3, 0, 0, 0};
}

void TestComputerPlayer::requestsTheMoveWithTheRealCell() {
    QFETCH(int, colour);
    QFETCH(Four, cells);
    QFETCH(int, die);
    QFETCH(Four, after);
    Fixture f;
    f.Place(colour, cells);
    // Gives the colour the turn and one throw, without which the move would have no die to use.
    f.Thrown(colour, die);
    QVERIFY(f.game.ComputerMove(colour));
    QCOMPARE(f.Pieces(colour), after);
}

void TestComputerPlayer::refusedRequestAfterPassChangesNothing() {
    Fixture f;
    CGameSetup::State(f.game).g_computer[kRed] = true;
    f.Place(kRed, {5, 0, 0, 0});
    f.Thrown(kRed, 3);
    // Has to come after Thrown, which hands red the turn again.
    CGameSetup::State(f.game).g_turn[kRed] = false; // the throw already ended the turn
    QVERIFY(f.game.ComputerMoveRed());              // a piece was named ...
    QCOMPARE(f.Pieces(kRed), (Four{5, 0, 0, 0}));   // ... and its request refused
    // The recorder is not cleared in between, so this covers the set-up as well as the refused
    // move.
    QVERIFY(f.effects.drawn.empty());
}

QTEST_GUILESS_MAIN(TestComputerPlayer)
#include "tst_computerplayer.moc"
