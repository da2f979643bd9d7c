// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fast form of the board against the cells: decisions on recorded positions, the cells it
// gives back, its die, and whole seeded games compared throw by throw.
#include "game/autoplay.h"
#include "game/fastcheck.h"
#include "game/fastdie.h"
#include "game/gamesetup.h"
#include "recorder.h"

#include <QTest>

#include <vector>

using namespace tavo;
using namespace tavo::test;
using Cells16 = std::array<int, 16>;
// Runs the same positions through FastBoard and through CGame's cell-based evaluator and demands
// equal answers, so the cell version serves as the reference. Some positions are written by hand;
// the rest are collected from seeded computer games, which makes a failure repeatable. Beyond
// decisions, the tests compare threat counts, the conversion to and from cells and the die
// sequence, and finally whole games. A Cells16 holds all sixteen piece cells, four per colour in
// the order red, blue, yellow, green, and is declared as a metatype to serve as a data column.
Q_DECLARE_METATYPE(Cells16)

namespace {

CCellStore ToStore(const Cells16& pieces) {
    CCellStore cells;
    // The index splits into colour and piece: 9 is 9 / 4 = 2 and 9 % 4 = 1, yellow's second piece.
    for (int i = 0; i < 16; ++i)
        cells.SetPiece(i / 4, i % 4, pieces[i]);
    return cells;
}

// The piece 1..4 the cells' computer player names for colour c with die d, 0 for none.
int CellsDecision(const CCellStore& cells, int c, int d) {
    CNullGameEffects effects;
    CGame game(effects);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i)
            CGameSetup::Cells(game).SetPiece(k, i, cells.Piece(k, i));
    CGameSetup::Cells(game).SetDie(c, d);
    return game.Evaluate(c).Decide();
}

// The same on the fast form, through the movability the turn flow would compute.
int FastDecision(const CCellStore& cells, int c, int d) {
    const FastBoard b = FastBoard::FromCells(cells);
    const unsigned movable = b.Movable(c, d);
    // StandardPick counts pieces from 0, hence the + 1 to match Decide's 1 to 4. It is not asked
    // when nothing can move, and 0 then means no piece.
    return movable == 0 ? 0 : StandardPick(b, c, d, movable) + 1;
}

// Every board seen after a throw of a few seeded games.
std::vector<CCellStore> BoardsFromGames(int games) {
    std::vector<CCellStore> boards;
    for (int g = 0; g < games; ++g) {
        CNullGameEffects effects;
        // Seed and second argument depend on g alone, so each call yields the same boards again,
        // and a smaller count gives the first games of a larger one.
        CGame game(effects, CRandomDie(1000 + g));
        // Each board is stored as a copy, since the game goes on changing its own cells after the
        // callback.
        PlayComputerGame(game, g % 4, 100000, [&](const CGame& played) { boards.push_back(played.Cells()); });
    }
    return boards;
}

} // namespace

class TestFastBoard : public QObject {
    Q_OBJECT
private slots:
    void decisionOnRecordedPosition_data();
    void decisionOnRecordedPosition();
    void decisionsOnBoardsOfWholeGames();
    void threatsOnBoardsOfWholeGames();
    void cellsComeBackUnchanged();
    void dieGivesTheGameDiesFaces();
    void seededGamesPlayAlike_data();
    void seededGamesPlayAlike();
};

// Positions where each rule decides, and the ties and frame edges the rules are particular about.
void TestFastBoard::decisionOnRecordedPosition_data() {
    QTest::addColumn<Cells16>("pieces");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("die");
    QTest::addColumn<int>("piece");

    const int F1 = FinishedMarker(1), F3 = FinishedMarker(3);
    // clang-format off
    QTest::newRow("only one can move")
        << Cells16{38, 40, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 5 << 1;
    QTest::newRow("goal entry before escape")
        << Cells16{38, 12, 0, 0,   9, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 4 << 1;
    QTest::newRow("goal entry of the more threatened piece")
        << Cells16{37, 39, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   34, 36, 0, 0} << 0 << 3 << 2;
    QTest::newRow("last piece of an opponent past half way")
        << Cells16{5, 20, 0, 0,   0, 0, 0, 0,   210, 220, 230, 8,   0, 0, 0, 0} << 0 << 3 << 1;
    QTest::newRow("opponent's last piece not yet half way is no target")
        << Cells16{5, 20, 0, 0,   0, 0, 0, 0,   210, 220, 230, 30, 0, 0, 0, 0} << 0 << 5 << 2;
    // Blue's piece on 27 is 3 behind 30. After the move to 33 it is 6 behind, which is no threat
    // while blue still has pieces at home.
    QTest::newRow("escape from a chaser")
        << Cells16{30, 10, 0, 0,   27, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 3 << 1;
    QTest::newRow("escape goes by target before gain")
        << Cells16{14, 30, 0, 0,   12, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 2 << 2;
    QTest::newRow("clear the start while pieces wait at home")
        << Cells16{1, 440, 410, 0,  0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 2 << 1;
    QTest::newRow("advance in the goal row")
        << Cells16{410, 440, 15, 0,  0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 2 << 1;
    // Differs from the row above only in the track piece, on 25 instead of 15, and that alone
    // turns the choice from the goal row to the track.
    QTest::newRow("a safe escape before the goal row advance")
        << Cells16{410, 440, 25, 0,  0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 2 << 3;
    QTest::newRow("equal scores go to the higher piece")
        << Cells16{3, 0, 0, 0,    0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0} << 0 << 1 << 1;
    QTest::newRow("blue into its goal row from field 8, a finished neighbour")
        << Cells16{0, 0, 0, 0,    38, 8, 14, 0,  0, 0, 0, 0,   F3, F3, F3, F3} << 1 << 3 << 2;
    QTest::newRow("green on yellow's start while yellow waits")
        << Cells16{0, 0, 0, 0,    F1, F1, F1, F1, 0, 18, 0, 0,  19, 35, 0, 0} << 3 << 2 << 1;
    QTest::newRow("yellow into its goal row from 18")
        << Cells16{26, 0, 0, 0,   0, 0, 0, 0,   18, 21, 0, 0,   0, 0, 0, 0} << 2 << 3 << 1;
    // 38 + 5 wraps to 3 and would capture a red piece, but red has others left, so the rule about
    // last pieces does not apply. The piece on 31, green's start, moves because two more wait at
    // home.
    QTest::newRow("green clears its start rather than capture beyond field 40")
        << Cells16{3, 6, 0, 0,    0, 0, 0, 0,   0, 0, 0, 0,   38, 31, 0, 0} << 3 << 5 << 2;
    // 420 + 1 and 430 + 1 land on green's own neighbours' pattern of occupied goal fields, 430 and
    // 440, and 440 has nowhere to go, which leaves 36 as the only piece that can move.
    QTest::newRow("the goal row blocked by its own pieces, the track piece moves")
        << Cells16{420, 430, 440, 36, 0, 0, 0, 0,  0, 0, 0, 0,   0, 0, 0, 0} << 0 << 1 << 4;
    // clang-format on
}

void TestFastBoard::decisionOnRecordedPosition() {
    QFETCH(Cells16, pieces);
    QFETCH(int, colour);
    QFETCH(int, die);
    QFETCH(int, piece);
    const CCellStore cells = ToStore(pieces);
    const int expected = CellsDecision(cells, colour, die);
    // Where the cells name a piece that cannot move, the turn flow never asks; nor does the fast form.
    const bool asked = FastBoard::FromCells(cells).Movable(colour, die) != 0;
    QCOMPARE(FastDecision(cells, colour, die), asked ? expected : 0);
    // The comparison above would also pass if both forms made the same mistake; the recorded piece
    // rules that out. A row may give 0 to ask for agreement alone.
    if (piece != 0)
        QCOMPARE(expected, piece);
}

// All colours and dice on every board of a few whole games: the decisions there are the ones
// no hand-made table thinks of.
void TestFastBoard::decisionsOnBoardsOfWholeGames() {
    int compared = 0;
    for (const CCellStore& cells : BoardsFromGames(6)) {
        const FastBoard b = FastBoard::FromCells(cells);
        for (int c = 0; c < 4; ++c) {
            for (int d = 1; d <= 6; ++d) {
                // Finished colours and throws without a legal move are left out, because the cell
                // version may name a piece there while FastDecision returns 0.
                if (b.IsFinished(c) || b.Movable(c, d) == 0)
                    continue;
                const int fast = FastDecision(cells, c, d);
                const int slow = CellsDecision(cells, c, d);
                if (fast != slow) {
                    QString board;
                    // Lists the cells in the order of Cells16, so a failing board can be copied
                    // straight into the table of recorded positions.
                    for (int i = 0; i < 16; ++i)
                        board += QString::number(cells.Piece(i / 4, i % 4)) + ' ';
                    QFAIL(qPrintable(QString("colour %1, die %2 on %3: fast %4, cells %5")
                                         .arg(c)
                                         .arg(d)
                                         .arg(board)
                                         .arg(fast)
                                         .arg(slow)));
                }
                ++compared;
            }
        }
    }
    // Makes sure that the skipping above has not left the test with next to nothing to compare;
    // one board gives at most 24 comparisons.
    QVERIFY(compared > 1000);
}

// The threat of every track field for every mover, against the record of the cells' computer player.
void TestFastBoard::threatsOnBoardsOfWholeGames() {
    for (const CCellStore& cells : BoardsFromGames(2)) {
        const FastBoard b = FastBoard::FromCells(cells);
        CNullGameEffects effects;
        CGame game(effects);
        for (int i = 0; i < 16; ++i)
            CGameSetup::Cells(game).SetPiece(i / 4, i % 4, cells.Piece(i / 4, i % 4));
        for (int c = 0; c < 4; ++c) {
            const CMoveEvaluator record = game.Evaluate(c);
            for (int f = 0; f < 40; ++f) {
                const int frame = FastBoard::ProgressOf(c, f);
                if (b.Threat(c, f) != record.ThreatCount(frame))
                    QFAIL(qPrintable(QString("mover %1, field %2: %3 against %4")
                                         .arg(c)
                                         .arg(f + 1)
                                         .arg(b.Threat(c, f))
                                         .arg(record.ThreatCount(frame))));
            }
        }
    }
}

void TestFastBoard::cellsComeBackUnchanged() {
    for (const CCellStore& cells : BoardsFromGames(2)) {
        // A fresh store for each board, so a cell that ToCells failed to write could not pass on a
        // value left from the board before. Only the pieces are compared, not the dice.
        CCellStore back;
        FastBoard::FromCells(cells).ToCells(back);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(back.Piece(i / 4, i % 4), cells.Piece(i / 4, i % 4));
    }
}

void TestFastBoard::dieGivesTheGameDiesFaces() {
    for (std::uint64_t seed : {0ull, 1ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
        CRandomDie game(seed);
        CFastDie fast(seed);
        for (int n = 0; n < 5000; ++n) {
            // Both dice advance exactly once per round; an extra draw on either side would shift
            // its sequence against the other for the rest of the loop.
            const int face = game();
            QCOMPARE(fast(), face);
        }
    }
}

void TestFastBoard::seededGamesPlayAlike_data() {
    QTest::addColumn<quint64>("firstSeed");
    QTest::addColumn<int>("games");
    QTest::newRow("seeds 0..99") << quint64{0} << 100;
    QTest::newRow("seeds from the simulation's default") << quint64{1234567} << 100;
    // The seeds run up to firstSeed + 99, which still fits into 64 bits here, as the start value
    // leaves room for 255 more.
    QTest::newRow("large seeds") << quint64{0xFFFFFFFFFFFFFF00ull} << 100;
}

// Cells, dice, tries, turn and finished flags after every throw, then throws and finishing order.
void TestFastBoard::seededGamesPlayAlike() {
    QFETCH(quint64, firstSeed);
    QFETCH(int, games);
    for (int g = 0; g < games; ++g) {
        // The second argument cycles through 0 to 3, 25 games each in a row of 100. To replay a
        // reported seed, take g as the seed minus firstSeed and pass g % 4 as well.
        const std::string difference = SeededGameDifference(firstSeed + g, g % 4);
        QVERIFY2(
            difference.empty(),
            qPrintable(QString("seed %1: %2").arg(firstSeed + g).arg(QString::fromStdString(difference))));
    }
}

// No application object is created, so tests added here cannot rely on an event loop or on
// widgets.
QTEST_APPLESS_MAIN(TestFastBoard)
#include "tst_fastboard.moc"
