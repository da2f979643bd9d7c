// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The strong computer player: legal choices, the forced move, replays, what it plainly must see,
// and its place in the game beside the standard player.
#include "game/autoplay.h"
#include "game/fastdie.h"
#include "game/fastgame.h"
#include "game/gamesetup.h"
#include "recorder.h"

#include <QTest>

using namespace tavo;
using namespace tavo::test;
using Cells16 = std::array<int, 16>;
Q_DECLARE_METATYPE(Cells16)

namespace {

FastBoard Board(const Cells16& pieces) {
    CCellStore cells;
    for (int i = 0; i < 16; ++i)
        cells.SetPiece(i / 4, i % 4, pieces[i]);
    return FastBoard::FromCells(cells);
}

} // namespace

class TestStrongPlayer : public QObject {
    Q_OBJECT
private slots:
    void choosesALegalMove_data();
    void choosesALegalMove();
    void legalOnEveryDecisionOfWholeGames();
    void sameBoardSameChoice();
    void takesTheLeadersPiece();
    void gameMovesByTheChosenLevel();
    void standardStaysTheDefault();
};

void TestStrongPlayer::choosesALegalMove_data() {
    QTest::addColumn<Cells16>("pieces");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("die");

    const int F2 = FinishedMarker(2);
    // clang-format off
    QTest::newRow("one piece out") << Cells16{17, 0, 0, 0,  5, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0} << 0 << 3;
    QTest::newRow("one can move, the other is blocked by its own")
        << Cells16{20, 22, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0} << 0 << 2;
    QTest::newRow("one overshoots the goal row")
        << Cells16{39, 12, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0} << 0 << 6;
    QTest::newRow("one left in the goal row with an exact throw")
        << Cells16{410, 440, 430, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0} << 0 << 1;
    QTest::newRow("two can move") << Cells16{5, 25, 0, 0,  0, 0, 0, 0,  28, 0, 0, 0,  0, 0, 0, 0} << 0 << 4;
    QTest::newRow("four can move, blue")
        << Cells16{0, 0, 0, 0,  11, 20, 30, 40,  15, 0, 0, 0,  34, 0, 0, 0} << 1 << 5;
    QTest::newRow("goal row and track, yellow")
        << Cells16{0, 0, 0, 0,  0, 0, 0, 0,  210, 17, 36, 0,  19, 0, 0, 0} << 2 << 2;
    QTest::newRow("green beside a finished yellow")
        << Cells16{3, 0, 0, 0,  0, 0, 0, 0,  F2, F2, F2, F2,  38, 31, 310, 0} << 3 << 3;
    QTest::newRow("a six with the start taken by its own")
        << Cells16{1, 14, 0, 0,  9, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0} << 0 << 6;
    // clang-format on
}

void TestStrongPlayer::choosesALegalMove() {
    QFETCH(Cells16, pieces);
    QFETCH(int, colour);
    QFETCH(int, die);
    const FastBoard b = Board(pieces);
    const unsigned movable = b.Movable(colour, die);
    QVERIFY(movable != 0);
    const int piece = StrongPick(b, colour, die, movable);
    QVERIFY2(piece >= 0 && piece < 4 && (movable >> piece & 1), qPrintable(QString::number(piece)));
    if (std::popcount(movable) == 1)
        QCOMPARE(piece, std::countr_zero(movable));
}

// Every choice of a strong red in a few seeded games against three standard players: each a
// piece that may move, each the only piece when only one may.
void TestStrongPlayer::legalOnEveryDecisionOfWholeGames() {
    int choices = 0;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        CFastDie die(seed);
        CFastGame game(static_cast<int>(seed % 4));
        QString fault;
        auto choose = [&](const FastBoard& b, int c, int d, unsigned movable) {
            const int piece = c == kRed ? StrongPick(b, c, d, movable) : StandardPick(b, c, d, movable);
            const bool forced = std::popcount(movable) == 1;
            if (fault.isEmpty() && (piece < 0 || piece > 3 || !(movable >> piece & 1) ||
                                    (forced && piece != std::countr_zero(movable))))
                fault =
                    QString("colour %1, die %2, movable %3: piece %4").arg(c).arg(d).arg(movable).arg(piece);
            choices += c == kRed && !forced;
            return fault.isEmpty() ? piece : std::countr_zero(movable);
        };
        QVERIFY(game.Play(die, choose).completed);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QVERIFY(choices > 20);
}

void TestStrongPlayer::sameBoardSameChoice() {
    const FastBoard b = Board({5, 25, 33, 0, 8, 29, 0, 0, 28, 14, 0, 0, 38, 0, 0, 0});
    const unsigned movable = b.Movable(kRed, 3);
    QCOMPARE(std::popcount(movable), 3);
    const int first = StrongPick(b, kRed, 3, movable);
    for (int n = 0; n < 3; ++n)
        QCOMPARE(StrongPick(b, kRed, 3, movable), first);

    // Whole games with a strong colour replay from their seed.
    const auto play = [](std::uint64_t seed) {
        CFastDie die(seed);
        CFastGame game(1);
        LevelChooser levels;
        levels.level[kYellow] = Strength::kStrong;
        return game.Play(die, levels);
    };
    const AutoplayResult a = play(77), again = play(77);
    QCOMPARE(a.throws, again.throws);
    QVERIFY(a.finishOrder == again.finishOrder);
}

// Red with a 4 can send yellow's piece on its progress 34 home, or walk a piece nobody chases;
// no one threatens either of red's pieces afterwards.
void TestStrongPlayer::takesTheLeadersPiece() {
    const FastBoard b = Board({10, 26, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0});
    QCOMPARE(b.progress[kYellow][0], 34);
    const unsigned movable = b.Movable(kRed, 4);
    QCOMPARE(movable, 3u);
    QCOMPARE(StrongPick(b, kRed, 4, movable), 0);
}

// In the game the chosen level decides a colour's move; the cells' computer player and the
// strong player are asked on the same board.
void TestStrongPlayer::gameMovesByTheChosenLevel() {
    Fixture f;
    f.Place(kRed, {10, 26, 0, 0});
    f.Place(kYellow, {14, 0, 0, 0});
    CGameSetup::State(f.game).g_turn = {true, false, false, false};
    CGameSetup::State(f.game).g_firstThrowPending = false;
    CGameSetup::State(f.game).g_tries = 1;
    CGameSetup::Cells(f.game).SetDie(kRed, 4);
    f.game.SetComputerStrength(kRed, Strength::kStrong);
    QVERIFY(f.game.ComputerMoveRed());
    QCOMPARE(f.game.Cells().Piece(kRed, 0), 14);
    QCOMPARE(f.game.Cells().Piece(kYellow, 0), 0);
}

// Unless a level is chosen, a seeded game is the game of the cells' computer player.
void TestStrongPlayer::standardStaysTheDefault() {
    CNullGameEffects effects;
    CGame game(effects, CRandomDie(5));
    for (int c = 0; c < 4; ++c)
        QCOMPARE(game.ComputerStrength(c), Strength::kStandard);
    const AutoplayResult played = PlayComputerGame(game, 2);
    CFastDie die(5);
    CFastGame fast(2);
    StandardChooser standard;
    const AutoplayResult expected = fast.Play(die, standard);
    QCOMPARE(played.throws, expected.throws);
    QVERIFY(played.finishOrder == expected.finishOrder);

    // With a strong colour the same seed gives another game.
    CGame strong(effects, CRandomDie(5));
    strong.SetComputerStrength(kGreen, Strength::kStrong);
    const AutoplayResult other = PlayComputerGame(strong, 2);
    QVERIFY(other.completed);
    QVERIFY(other.throws != played.throws || other.finishOrder != played.finishOrder);
}

QTEST_APPLESS_MAIN(TestStrongPlayer)
#include "tst_strongplayer.moc"
