// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's levels: their names, legal choices over whole seeded games at every level, replays,
// what the gentle and the master player plainly do, the master's table of turns alone, the
// suggested move, and the simulations' generator.
#include "game/autoplay.h"
#include "game/fastgame.h"
#include "game/fastrandom.h"
#include "game/racetable.h"
#include "recorder.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace tavo;
using namespace tavo::test;
using Cells16 = std::array<int, 16>;
Q_DECLARE_METATYPE(Cells16)
using Progress4 = std::array<int, 4>;
Q_DECLARE_METATYPE(Progress4)
Q_DECLARE_METATYPE(tavo::Strength)

namespace {

FastBoard Board(const Cells16& pieces) {
    CCellStore cells;
    for (int i = 0; i < 16; ++i)
        cells.SetPiece(i / 4, i % 4, pieces[i]);
    return FastBoard::FromCells(cells);
}

void AddLevelRows() {
    QTest::addColumn<Strength>("level");
    for (const Strength s : kStrengths)
        QTest::newRow(StrengthName(s)) << s;
}

} // namespace

class TestLevels : public QObject {
    Q_OBJECT
private slots:
    void namesRoundTrip();
    void legalOnEveryDecisionOfWholeGames_data();
    void legalOnEveryDecisionOfWholeGames();
    void sameBoardSameChoice_data();
    void sameBoardSameChoice();
    void gameMovesByTheChosenLevel_data();
    void gameMovesByTheChosenLevel();
    void easyTakesTheGoalAndClearsItsStart();
    void easyMissesSomeCapturesButNotAll();
    void masterTakesTheLeadersPiece_data();
    void masterTakesTheLeadersPiece();
    void raceTableTurnsAlone_data();
    void raceTableTurnsAlone();
    void raceTableIndexesEveryStateOnce();
    void suggestedMove();
    void generatorIsSeededAndEven();
};

void TestLevels::namesRoundTrip() {
    for (const Strength s : kStrengths)
        QCOMPARE(ParseStrength(StrengthName(s)), std::optional<Strength>(s));
    QCOMPARE(ParseStrength("clever"), std::optional<Strength>());
    QCOMPARE(ParseStrength(""), std::optional<Strength>());
    // What a game starts with is the standard player of the rules.
    QCOMPARE(Strength{}, Strength::kStandard);
    QCOMPARE(kBestStrength, Strength::kMaster);
}

void TestLevels::legalOnEveryDecisionOfWholeGames_data() {
    AddLevelRows();
}

// Every choice of the level on a colour that moves round the table from game to game, the others
// standard: each a piece that may move; and every game ends.
void TestLevels::legalOnEveryDecisionOfWholeGames() {
    QFETCH(Strength, level);
    int choices = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        const int me = static_cast<int>(seed % 4);
        CWyRand die(seed);
        CFastGame game(static_cast<int>(seed / 2 % 4));
        QString fault;
        auto choose = [&](const FastBoard& b, int c, int d, unsigned movable) {
            const int piece = LevelPick(c == me ? level : Strength::kStandard, b, c, d, movable);
            if (fault.isEmpty() &&
                (std::popcount(movable) < 2 || piece < 0 || piece > 3 || !(movable >> piece & 1)))
                fault =
                    QString("colour %1, die %2, movable %3: piece %4").arg(c).arg(d).arg(movable).arg(piece);
            choices += c == me;
            return fault.isEmpty() ? piece : std::countr_zero(movable);
        };
        QVERIFY(game.Play(die, choose).completed);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QVERIFY(choices > 40);
}

void TestLevels::sameBoardSameChoice_data() {
    AddLevelRows();
}

void TestLevels::sameBoardSameChoice() {
    QFETCH(Strength, level);
    const FastBoard b = Board({5, 25, 33, 0, 8, 29, 0, 0, 28, 14, 0, 0, 38, 0, 0, 0});
    const unsigned movable = b.Movable(kRed, 3);
    QCOMPARE(std::popcount(movable), 3);
    const int first = LevelPick(level, b, kRed, 3, movable);
    for (int n = 0; n < 3; ++n)
        QCOMPARE(LevelPick(level, b, kRed, 3, movable), first);

    // Whole games with the level on one colour replay from their seed.
    const auto play = [level](std::uint64_t seed) {
        CWyRand die(seed);
        CFastGame game(1);
        LevelChooser levels;
        levels.level[kYellow] = level;
        return game.Play(die, levels);
    };
    const AutoplayResult a = play(77), again = play(77);
    QCOMPARE(a.throws, again.throws);
    QVERIFY(a.finishOrder == again.finishOrder);
}

void TestLevels::gameMovesByTheChosenLevel_data() {
    AddLevelRows();
}

// The game asks the colour's level, on the fast form of its cells, and moves the piece it names.
void TestLevels::gameMovesByTheChosenLevel() {
    QFETCH(Strength, level);
    const Cells16 pieces{5, 25, 33, 0, 8, 29, 0, 0, 28, 14, 0, 0, 38, 0, 0, 0};
    Fixture f;
    for (int c = 0; c < 4; ++c)
        f.Place(c, {pieces[4 * c], pieces[4 * c + 1], pieces[4 * c + 2], pieces[4 * c + 3]});
    f.Thrown(kRed, 3);
    f.game.SetComputerStrength(kRed, level);
    const FastBoard b = Board(pieces);
    const int piece = level == Strength::kStandard ? f.game.Evaluate(kRed).Decide() - 1
                                                   : LevelPick(level, b, kRed, 3, b.Movable(kRed, 3));
    QVERIFY(f.game.ComputerMoveRed());
    QCOMPARE(f.game.Cells().Piece(kRed, piece), *Advance(kRed, pieces[piece], 3));
}

// With a 4 the gentle red can bring its piece on 38 into the goal row or move others: it goes home.
// With a 3 and a piece waiting at home, its piece on the start field moves on.
void TestLevels::easyTakesTheGoalAndClearsItsStart() {
    const FastBoard goal = Board({38, 12, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    QCOMPARE(EasyPick(goal, kRed, 4, goal.Movable(kRed, 4)), 0);
    const FastBoard start = Board({17, 1, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    QCOMPARE(EasyPick(start, kRed, 3, start.Movable(kRed, 3)), 1);
}

// Over the positions of whole games where the gentle player could capture, it does now and then,
// as a child would, but far from always.
void TestLevels::easyMissesSomeCapturesButNotAll() {
    int chances = 0, taken = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        CWyRand die(seed);
        CFastGame game(static_cast<int>(seed % 4));
        auto choose = [&](const FastBoard& b, int c, int d, unsigned movable) {
            const int piece = EasyPick(b, c, d, movable);
            const auto captures = [&](int i) {
                const int t = b.progress[c][i] + d;
                return t <= 40 && b.occupant[FastBoard::FieldIndex(c, t)] != 0;
            };
            bool goal = false, capture = false;
            for (unsigned m = movable; m != 0; m &= m - 1) {
                goal = goal || b.progress[c][std::countr_zero(m)] + d > 40;
                capture = capture || captures(std::countr_zero(m));
            }
            if (capture && !goal) {
                ++chances;
                taken += captures(piece);
            }
            return piece;
        };
        QVERIFY(game.Play(die, choose).completed);
    }
    QVERIFY2(chances > 100, qPrintable(QString::number(chances)));
    QVERIFY2(taken > chances / 5 && taken < chances * 3 / 4,
             qPrintable(QString("%1 of %2").arg(taken).arg(chances)));
}

// Each way the master values a move sees it alone: the search, the playouts, the playouts that
// look a throw ahead for its own moves, and the playouts of only the moves the search finds close.
void TestLevels::masterTakesTheLeadersPiece_data() {
    QTest::addColumn<double>("searchWeight");
    QTest::addColumn<int>("playouts");
    QTest::addColumn<int>("look");
    QTest::addColumn<double>("margin");
    const MasterPlayerOptions played{};
    QTest::newRow("as it plays") << played.searchWeight << played.playouts << played.playoutLook
                                 << played.playoutMargin;
    QTest::newRow("search alone") << 1.0 << 0 << 0 << -1.0;
    QTest::newRow("playouts alone") << 0.0 << 200 << 0 << -1.0;
    QTest::newRow("playouts looking ahead") << 0.0 << 50 << 1 << -1.0;
    QTest::newRow("close moves played out") << 0.0 << 50 << 1 << 0.5;
    QTest::newRow("only the best searched") << 0.0 << 50 << 0 << 0.0;
}

// Red with a 4 can send yellow's piece on its progress 34 home, or walk a piece nobody chases.
void TestLevels::masterTakesTheLeadersPiece() {
    QFETCH(double, searchWeight);
    QFETCH(int, playouts);
    QFETCH(int, look);
    QFETCH(double, margin);
    const FastBoard b = Board({10, 26, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0});
    QCOMPARE(b.progress[kYellow][0], 34);
    const unsigned movable = b.Movable(kRed, 4);
    QCOMPARE(movable, 3u);
    MasterPlayerOptions options;
    options.searchWeight = searchWeight;
    options.playouts = playouts;
    options.playoutLook = look;
    options.playoutMargin = margin;
    QCOMPARE(MasterPick(b, kRed, 4, movable, options), 0);
}

void TestLevels::raceTableTurnsAlone_data() {
    QTest::addColumn<Progress4>("pieces");
    QTest::addColumn<double>("turns");
    // The goal row full: done.
    QTest::newRow("finished") << Progress4{41, 42, 43, 44} << 0.0;
    // Only a 1 fits and a 6 throws again, so each turn brings it in with a chance of 1/5.
    QTest::newRow("one short") << Progress4{40, 42, 43, 44} << 5.0;
    // Only a 4 fits, the goal row's first three fields being taken.
    QTest::newRow("behind its own") << Progress4{40, 41, 42, 43} << 5.0;
    // A 2 finishes, a 1 leaves the case above after this turn, 3 to 5 pass: E = (1 + 6 + 3 (1 + E)) / 5.
    QTest::newRow("two short") << Progress4{39, 42, 43, 44} << 5.0;
}

// The expected turns of a colour alone on the board, where they can be worked out by hand.
void TestLevels::raceTableTurnsAlone() {
    QFETCH(Progress4, pieces);
    QFETCH(double, turns);
    std::uint64_t mask = 0;
    for (const int r : pieces)
        mask |= std::uint64_t{1} << r;
    QVERIFY2(std::abs(CRaceTable::Get().Turns(mask) - turns) < 1e-4,
             qPrintable(QString::number(CRaceTable::Get().Turns(mask))));
}

// Every way up to four pieces may stand on progress 1..44 has an index of its own.
void TestLevels::raceTableIndexesEveryStateOnce() {
    std::vector<bool> seen(CRaceTable::kStates);
    long states = 0, clashes = 0;
    const auto visit = [&](std::uint64_t mask) {
        const int index = CRaceTable::Index(mask);
        if (index < 0 || index >= CRaceTable::kStates || seen[index])
            ++clashes;
        else
            seen[index] = true;
        ++states;
    };
    visit(0);
    for (int a = 1; a <= 44; ++a) {
        visit(std::uint64_t{1} << a);
        for (int b = a + 1; b <= 44; ++b) {
            visit(std::uint64_t{1} << a | std::uint64_t{1} << b);
            for (int c = b + 1; c <= 44; ++c) {
                visit(std::uint64_t{1} << a | std::uint64_t{1} << b | std::uint64_t{1} << c);
                for (int d = c + 1; d <= 44; ++d)
                    visit(std::uint64_t{1} << a | std::uint64_t{1} << b | std::uint64_t{1} << c |
                          std::uint64_t{1} << d);
            }
        }
    }
    QCOMPARE(clashes, 0L);
    QCOMPARE(states, static_cast<long>(CRaceTable::kStates));
}

void TestLevels::suggestedMove() {
    CCellStore cells;
    const Cells16 pieces{10, 26, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        cells.SetPiece(i / 4, i % 4, pieces[i]);
    QCOMPARE(SuggestMove(cells, kRed), std::optional<SuggestedMove>());
    cells.SetDie(kRed, 4);
    const auto move = SuggestMove(cells, kRed);
    QVERIFY(move);
    QCOMPARE(move->piece, 0);
    QCOMPARE(move->from, 10);
    QCOMPARE(move->to, 14);
    // Nothing may move: blue has every piece at home.
    cells.SetDie(kBlue, 3);
    QCOMPARE(SuggestMove(cells, kBlue), std::optional<SuggestedMove>());
    // A single piece that may move is the suggestion, into the goal row too.
    cells.SetPiece(kRed, 0, 38);
    cells.SetPiece(kRed, 1, 0);
    cells.SetDie(kRed, 3);
    const auto only = SuggestMove(cells, kRed);
    QVERIFY(only);
    QCOMPARE(only->from, 38);
    QCOMPARE(only->to, 410);
}

void TestLevels::generatorIsSeededAndEven() {
    CWyRand a(42), b(42), other(43);
    int same = 0;
    for (int n = 0; n < 1000; ++n) {
        const int face = a();
        QCOMPARE(b(), face);
        same += other() == face;
    }
    QVERIFY(same < 300);
    // Each face near a sixth of 600,000 throws: chi-square with 5 degrees of freedom far below 30.
    std::array<int, 7> count{};
    CWyRand die(7);
    for (int n = 0; n < 600000; ++n) {
        const int face = die();
        QVERIFY(face >= 1 && face <= 6);
        ++count[face];
    }
    double chi = 0.0;
    for (int f = 1; f <= 6; ++f)
        chi += std::pow(count[f] - 100000.0, 2) / 100000.0;
    QVERIFY2(chi < 30.0, qPrintable(QString::number(chi)));
    for (std::uint32_t n : {1u, 2u, 3u, 7u, 1000u}) {
        int top = 0;
        for (int k = 0; k < 2000; ++k) {
            const int v = die.Below(n);
            QVERIFY(v >= 0 && v < static_cast<int>(n));
            top = std::max(top, v);
        }
        QCOMPARE(top, static_cast<int>(n) - 1);
    }
}

QTEST_APPLESS_MAIN(TestLevels)
#include "tst_levels.moc"
