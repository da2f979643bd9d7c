// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Field numbers, progress, the advance rule and the board geometry.
#include "game/board.h"

#include <QTest>

using namespace tavo;

// Checks the board arithmetic with tables of rows and the pixel map with rows and loops. A place
// is one number: 1 to 40 on the shared track, and for goal steps 1 to 4 ten times the step on a
// base of 400 for red, 100 for blue, 200 for yellow and 300 for green. Qt Test runs a slot once
// for each row that the slot of the same name with _data filled in. The tests share no state, so
// they can run alone or in any order.
class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void advance_data();
    void advance();
    void progress_data();
    void progress();
    void trackGeometryIsOneStepApart();
    void goalAndHouseGeometry_data();
    void goalAndHouseGeometry();
    void unknownFieldsHaveNoPosition();
};

// Targets follow from progress, which is 1 on a colour's start field, 40 on its last track field
// and 44 on goal step 4. Blue on 8 has progress 38, so a 4 gives 42, field 120; blue on 10 has 40,
// and a 5 gives 45, past the end.
void TestBoard::advance_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("die");
    QTest::addColumn<int>("target"); // -1: not possible

    QTest::newRow("red 40+1 enters goal") << 0 << 40 << 1 << 410;
    QTest::newRow("red 40+5 overshoots") << 0 << 40 << 5 << -1;
    QTest::newRow("red 40+6 overshoots") << 0 << 40 << 6 << -1;
    QTest::newRow("red 1+6 plain") << 0 << 1 << 6 << 7;
    QTest::newRow("red 37+6 innermost") << 0 << 37 << 6 << 430;
    QTest::newRow("red 420+2 deeper") << 0 << 420 << 2 << 440;
    QTest::newRow("red 420+3 overshoots") << 0 << 420 << 3 << -1;
    QTest::newRow("red 430+1") << 0 << 430 << 1 << 440;
    QTest::newRow("red 430+2 overshoots") << 0 << 430 << 2 << -1;
    QTest::newRow("red 440 never moves") << 0 << 440 << 1 << -1;
    QTest::newRow("blue 8+4 enters goal") << 1 << 8 << 4 << 120;
    QTest::newRow("blue 10+5 overshoots") << 1 << 10 << 5 << -1;
    // Blue starts on 11, so 15 is only progress 5 with most of the lap still ahead; 5 + 6 = 11 is
    // field 21.
    QTest::newRow("blue 15+6 passes own goal first time") << 1 << 15 << 6 << 21;
    QTest::newRow("blue 5+6 enters goal") << 1 << 5 << 6 << 110;
    QTest::newRow("blue 4+6 last track field") << 1 << 4 << 6 << 10;
    QTest::newRow("blue 38+3 wraps") << 1 << 38 << 3 << 1;
    QTest::newRow("yellow 18+3 enters goal") << 2 << 18 << 3 << 210;
    QTest::newRow("yellow 21+6 from start") << 2 << 21 << 6 << 27;
    QTest::newRow("yellow 38+6 wraps") << 2 << 38 << 6 << 4;
    QTest::newRow("green 35+6 wraps to 1") << 3 << 35 << 6 << 1;
    QTest::newRow("green 30+4 enters goal") << 3 << 30 << 4 << 340;
    QTest::newRow("die 0 stays") << 3 << 12 << 0 << 12;
    // The remaining origins are neither on the track nor in the mover's own goal row, so no die
    // gives a target, however small.
    QTest::newRow("house cannot advance") << 0 << 0 << 6 << -1;
    QTest::newRow("finished marker cannot advance") << 1 << 1001 << 1 << -1;
    QTest::newRow("foreign goal field") << 0 << 110 << 1 << -1;
    QTest::newRow("house slot is no origin") << 0 << 401 << 1 << -1;
}

void TestBoard::advance() {
    QFETCH(int, colour);
    QFETCH(int, field);
    QFETCH(int, die);
    QFETCH(int, target);
    // An empty result becomes -1, which is no field number, so one int column covers both
    // outcomes.
    QCOMPARE(Advance(colour, field, die).value_or(-1), target);
}

// Green starts on 31, so field 1 is ten steps further on and has progress 11. Goal steps carry on
// from 40 as 41 to 44.
void TestBoard::progress_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("progress");
    QTest::newRow("red start") << 0 << 1 << 1;
    QTest::newRow("red last") << 0 << 40 << 40;
    QTest::newRow("blue start") << 1 << 11 << 1;
    QTest::newRow("blue last") << 1 << 10 << 40;
    QTest::newRow("yellow last") << 2 << 20 << 40;
    QTest::newRow("green last") << 3 << 30 << 40;
    QTest::newRow("green 1") << 3 << 1 << 11;
    QTest::newRow("red goal 1") << 0 << 410 << 41;
    QTest::newRow("blue goal 4") << 1 << 140 << 44;
}

void TestBoard::progress() {
    QFETCH(int, colour);
    QFETCH(int, field);
    QFETCH(int, progress);
    QCOMPARE(Progress(colour, field).value_or(-1), progress);
}

// A mistyped corner would break the cross: every step is 35 pixels along one axis.
void TestBoard::trackGeometryIsOneStepApart() {
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    QCOMPARE(*g_fieldXY[1], (Point{156, 369}));
    QCOMPARE(*g_fieldXY[40], (Point{191, 369}));
    for (int n = 1; n <= 40; ++n) {
        const Point a = *g_fieldXY[n];
        // For n = 40 this is 40 % 40 + 1 = 1, so the last pass checks the step that closes the
        // ring.
        const Point b = *g_fieldXY[n % 40 + 1];
        const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
        QVERIFY2((dx == 35 && dy == 0) || (dx == 0 && dy == 35), qPrintable(QString::number(n)));
    }
    for (int c = 0; c < 4; ++c) {
        // The last field before each goal row lies beside its entry.
        const Point last = *g_fieldXY[c == 0 ? 40 : 10 * c];
        // The goal rows don't lie on the 35 pixel grid, hence a bound instead of an exact step:
        // red's 40 at (191, 369) and 410 at (194, 339) are 3 + 30 = 33 apart.
        const Point entry = *g_fieldXY[GoalField(c, 1)];
        QVERIFY(std::abs(last.x - entry.x) + std::abs(last.y - entry.y) <= 45);
    }
}

void TestBoard::goalAndHouseGeometry_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("red house 1") << 401 << 54 << 368;
    QTest::newRow("red house 4") << 404 << 16 << 332;
    QTest::newRow("blue house 3") << 103 << 54 << 24;
    QTest::newRow("yellow house 2") << 202 << 330 << 60;
    QTest::newRow("green house 4") << 304 << 330 << 332;
    QTest::newRow("red goal 1") << 410 << 194 << 339;
    QTest::newRow("red goal 4") << 440 << 194 << 246;
    QTest::newRow("blue goal 4") << 140 << 148 << 197;
    QTest::newRow("yellow goal 1") << 210 << 194 << 57;
    QTest::newRow("green goal 4") << 340 << 240 << 197;
}

void TestBoard::goalAndHouseGeometry() {
    QFETCH(int, field);
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(*g_fieldXY[field], (Point{x, y}));
}

// Tries numbers just past a valid run (41, 105, 450), one between two goal steps (115), and 0, the
// cell value of a piece at home, which has no place of its own on the picture.
void TestBoard::unknownFieldsHaveNoPosition() {
    for (int field : {0, 41, 100, 105, 115, 400, 450, 1001, -1})
        QVERIFY2(!g_fieldXY[field], qPrintable(QString::number(field)));
}

QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
