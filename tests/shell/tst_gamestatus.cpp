// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status line: its instruction over game states, the reasons of refused clicks, and what it
// remembers of a game (the finishing order, a throw that passed the turn).
#include "game/game.h"
#include "game/gamesetup.h"
#include "game/imageids.h"
#include "shell/gamestatus.h"

#include <QTest>

#include <deque>

using namespace tavo;

namespace {

// "r r r r b b b b y y y y g g g g": the sixteen piece cells, colour by colour.
void SetPieces(CCellStore& cells, const QString& pieces) {
    // Empty parts are skipped because the tables put two spaces between colours.
    const QStringList values = pieces.split(' ', Qt::SkipEmptyParts);
    // A failed QCOMPARE returns from this helper only; the calling test carries on with the pieces
    // unset.
    QCOMPARE(values.size(), 16);
    // The colour is n / 4 and the piece n % 4, so the value at index 5 belongs to colour 1, piece
    // 1.
    for (int n = 0; n < 16; ++n)
        cells.SetPiece(n / 4, n % 4, values[n].toInt());
}

// Turns "2,0" into 2 and 0, keeping the order. Skipping empty parts matters: an empty list would
// otherwise give one part that converts to 0, which is red.
QList<int> Colours(const QString& list) {
    QList<int> out;
    for (const QString& part : list.split(',', Qt::SkipEmptyParts))
        out << part.toInt();
    return out;
}

const QString kHome = QStringLiteral("0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0");

} // namespace

// Checks the sentences the window shows about a game, without opening a window. The table tests
// build a GameState and a CCellStore by hand from a row and compare the text made from them. The
// tracker tests change a game or its state step by step and call Observe() after each change,
// because the finishing order and a passed throw cannot be read from a single state. Colours are
// numbered red 0, blue 1, yellow 2, green 3.
class TestGameStatus : public QObject {
    Q_OBJECT
private slots:
    void statusText_data();
    void statusText();
    void refusal_data();
    void refusal();
    void throwRefusal_data();
    void throwRefusal();
    void fieldAtFindsEveryFieldsCentre();
    void trackerNotesAThrowThatPassedTheTurn();
    void trackerKeepsTheFinishingOrderUntilANewGame();
};

// turn: -1 the opening (all flags set), 4 no flag set, else the colour whose flag is set.
void TestGameStatus::statusText_data() {
    // A piece's value is its place: 0 is at home, 1 to 40 the track, 410 to 440 red's goal row in
    // steps of ten, and 1000 or more finished. Red's digit in these codes is 4 although its index
    // is 0, so its finished pieces are 1004 while blue's are 1001.
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("die");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("finished");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("opening") << kHome << -1 << 0 << 0 << ""
                             << ""
                             << "Neues Spiel: Wer zuerst würfelt, beginnt (Leertaste: Rot).";
    QTest::newRow("throw pending") << kHome << 1 << 0 << 0 << ""
                                   << ""
                                   << "Blau würfelt";
    // The tries column counts throws already used out of three: 3 - 1 leaves two.
    QTest::newRow("two tries left") << kHome << 0 << 3 << 1 << ""
                                    << ""
                                    << "Rot: noch 2 Würfe";
    // 3 - 2 leaves one, which needs the singular "Wurf".
    QTest::newRow("one try left") << kHome << 0 << 5 << 2 << ""
                                  << ""
                                  << "Rot: noch 1 Wurf";
    QTest::newRow("piece to move") << "5 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 4 << 1 << ""
                                   << ""
                                   << "Rot: eine Figur ziehen (4)";
    // A step in the goal row adds ten to the value, so a 2 takes the piece from 420 to 440, the
    // last goal field.
    QTest::newRow("goal row piece to move") << "0 0 0 420  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 2 << 1 << ""
                                            << ""
                                            << "Rot: eine Figur ziehen (2)";
    // A six on the die with tries at 0 means the six has already been moved, so the piece on 7 is
    // not offered again.
    QTest::newRow("six used, throw again") << "7 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 6 << 0 << ""
                                           << ""
                                           << "Rot: Sechs – noch einmal würfeln";
    // Here tries is 1, so the six is unused, but neither placed piece can take it: 40 + 6 runs
    // past the goal row and 440 is its end. The sentence is the same as for a used six.
    QTest::newRow("six that nothing can use") << "40 440 0 0  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 6 << 1 << ""
                                              << ""
                                              << "Rot: Sechs – noch einmal würfeln";
    // A 1 would take 430 to 440, where red already stands, and 440 has nothing beyond it. The text
    // therefore counts the remaining throws instead of asking for a move.
    QTest::newRow("only move blocked by an own piece is no choice")
        << "0 0 430 440  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 1 << 1 << ""
        << ""
        << "Rot: noch 2 Würfe";
    QTest::newRow("computer colour") << kHome << 2 << 0 << 0 << ""
                                     << "2"
                                     << "Gelb (Computer) ist am Zug.";
    QTest::newRow("one finished: the winner")
        << "1004 1004 1004 1004  0 0 0 0  0 0 0 0  0 0 0 0" << 1 << 0 << 0 << "0"
        << ""
        << "Rot hat gewonnen. Blau würfelt";
    // The places follow the finishing order, yellow before red, and not the colour numbers.
    QTest::newRow("two finished") << "1004 1004 1004 1004  0 0 0 0  1002 1002 1002 1002  0 0 0 0" << 3 << 0
                                  << 0 << "2,0"
                                  << ""
                                  << "Im Ziel: 1. Gelb, 2. Rot. Grün würfelt";
    // Turn 4 matches no colour, so no turn flag is set once the game has ended.
    QTest::newRow("game over")
        << "1004 1004 1004 1004  1001 1001 1001 1001  1002 1002 1002 1002  1003 1003 1003 1003" << 4 << 0 << 0
        << "2,0,1,3"
        << ""
        << "Spiel zu Ende – Gelb hat gewonnen! Reihenfolge: 1. Gelb, 2. Rot, 3. Blau, 4. Grün.";
}

void TestGameStatus::statusText() {
    QFETCH(QString, pieces);
    QFETCH(int, turn);
    QFETCH(int, die);
    QFETCH(int, tries);
    QFETCH(QString, finished);
    QFETCH(QString, computer);
    QFETCH(QString, expected);

    GameState state;
    CCellStore cells;
    SetPieces(cells, pieces);
    // A negative turn sets this flag and, in the loop below, all four turn flags; 4 sets none of
    // them, as c stops at 3.
    state.g_firstThrowPending = turn < 0;
    for (int c = 0; c < 4; ++c)
        state.g_turn[c] = turn < 0 || turn == c;
    // Turns -1 and 4 are no colours and must not reach SetDie() as an index.
    if (turn >= 0 && turn < 4)
        cells.SetDie(turn, die);
    state.g_tries = static_cast<std::uint16_t>(tries);
    // The flags in the state say who has finished but not in which order, so the order is handed
    // over separately.
    std::vector<int> order;
    for (int c : Colours(finished)) {
        state.g_finished[c] = true;
        order.push_back(c);
    }
    for (int c : Colours(computer))
        state.g_computer[c] = true;
    QCOMPARE(StatusText(state, cells, {}, order), expected);
}

void TestGameStatus::refusal_data() {
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("die");
    QTest::addColumn<int>("tries");
    // The field that is clicked, in the same numbering as the pieces.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");

    const QString redOn5 = QStringLiteral("5 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0");
    QTest::newRow("opening") << kHome << -1 << 0 << 0 << 5
                             << "Zuerst würfeln: Ein Klick auf einen Würfel beginnt das Spiel.";
    QTest::newRow("not thrown yet") << redOn5 << 0 << 0 << 0 << 5 << "Rot muss zuerst würfeln.";
    QTest::newRow("empty field") << redOn5 << 0 << 3 << 1 << 6 << "Hier steht keine Figur von Rot.";
    // Blue stands on field 6, yet the sentence names red: it speaks of the colour whose turn it
    // is, not of the piece's owner.
    QTest::newRow("another colour's piece")
        << "5 0 0 0  6 0 0 0  0 0 0 0  0 0 0 0" << 0 << 3 << 1 << 6 << "Hier steht keine Figur von Rot.";
    QTest::newRow("another colour's goal row")
        << redOn5 << 0 << 3 << 1 << 110 << "Hier steht keine Figur von Rot.";
    // As in the status table, a six with tries at 0 is one already moved.
    QTest::newRow("six already used")
        << redOn5 << 0 << 6 << 0 << 5 << "Die Sechs ist schon gezogen: Rot würfelt noch einmal.";
    // The track ends at 40 and four goal fields follow, so 44 steps is the limit; 39 + 6 = 45 is
    // one too many.
    QTest::newRow("overshoots the goal row")
        << "39 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 6 << 1 << 39
        << "Diese Figur kann nicht ziehen: Mit einer 6 käme sie über das Ziel hinaus.";
    // 5 + 4 = 9, where red's second piece stands.
    QTest::newRow("own piece on the target")
        << "5 9 0 0  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 4 << 1 << 5
        << "Diese Figur kann nicht ziehen: Auf dem Zielfeld steht schon eine eigene Figur.";
    // A 1 leads from 420 to 430, which red's next piece holds.
    QTest::newRow("own piece in the goal row on the target")
        << "0 0 420 430  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 1 << 1 << 420
        << "Diese Figur kann nicht ziehen: Auf dem Zielfeld steht schon eine eigene Figur.";
    // No turn flag is set, so the sentence takes its colour from the clicked piece, the blue one
    // on 12.
    QTest::newRow("not this copy's turn")
        << "0 0 0 0  12 0 0 0  0 0 0 0  0 0 0 0" << 4 << 0 << 1 << 12 << "Blau ist gerade nicht am Zug.";
    QTest::newRow("house")
        << redOn5 << 0 << 3 << 1 << 402
        << "Figuren im Haus kommen nur mit einer Sechs heraus, das geschieht beim Würfeln von selbst.";
    QTest::newRow("a legal move is no refusal") << redOn5 << 0 << 3 << 1 << 5 << "";
}

void TestGameStatus::refusal() {
    QFETCH(QString, pieces);
    QFETCH(int, turn);
    QFETCH(int, die);
    QFETCH(int, tries);
    QFETCH(int, field);
    QFETCH(QString, expected);

    GameState state;
    CCellStore cells;
    SetPieces(cells, pieces);
    state.g_firstThrowPending = turn < 0;
    for (int c = 0; c < 4; ++c)
        state.g_turn[c] = turn < 0 || turn == c;
    // "not this copy's turn": blue holds a die on a client whose own colour is another.
    cells.SetDie(turn >= 0 && turn < 4 ? turn : 1, die == 0 && turn == 4 ? 2 : die);
    // This count separates a six still to be moved (1) from one already moved (0), so rows with a
    // 6 depend on it.
    state.g_tries = static_cast<std::uint16_t>(tries);
    QCOMPARE(RefusalText(state, cells, field), expected);
}

// A press on a die button that throws nothing; turn as in the tables above.
void TestGameStatus::throwRefusal_data() {
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("die");
    // The colour whose die button is pressed, which need not be the colour whose turn it is.
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QString>("expected");
    const QString redOn5 = QStringLiteral("5 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0");
    QTest::newRow("another colour's turn") << redOn5 << 0 << 0 << 2 << "Gelb ist nicht am Zug, sondern Rot.";
    // The 4 can take the piece from 5 to 9, so the move has to come before another throw.
    QTest::newRow("a piece waits to be moved")
        << redOn5 << 0 << 4 << 0 << "Rot muss zuerst eine Figur ziehen.";
    QTest::newRow("the opening throws") << kHome << -1 << 0 << 3 << "";
    QTest::newRow("the own turn throws") << redOn5 << 0 << 0 << 0 << "";
    QTest::newRow("a six that nothing can use throws again")
        << "40 440 0 0  0 0 0 0  0 0 0 0  0 0 0 0" << 0 << 6 << 0 << "";
    QTest::newRow("game over")
        << "1004 1004 1004 1004  1001 1001 1001 1001  1002 1002 1002 1002  1003 1003 1003 1003" << 4 << 0 << 1
        << "Das Spiel ist zu Ende; „Spiel > Neu“ beginnt ein neues.";
}

void TestGameStatus::throwRefusal() {
    QFETCH(QString, pieces);
    QFETCH(int, turn);
    QFETCH(int, die);
    QFETCH(int, pressed);
    QFETCH(QString, expected);
    GameState state;
    CCellStore cells;
    SetPieces(cells, pieces);
    state.g_firstThrowPending = turn < 0;
    for (int c = 0; c < 4; ++c) {
        state.g_turn[c] = turn < 0 || turn == c;
        // Looking at the first piece is enough because the rows finish a colour with all four
        // pieces or not at all. Goal row values stay below 1000.
        state.g_finished[c] = cells.Piece(c, 0) >= 1000;
    }
    if (turn >= 0 && turn < 4)
        cells.SetDie(turn, die);
    // There is no tries column here: a die that shows a number counts as one throw not yet moved.
    // A six already moved therefore cannot be expressed in this table.
    state.g_tries = die ? 1 : 0;
    QCOMPARE(ThrowRefusalText(state, cells, {}, pressed), expected);
}

void TestGameStatus::fieldAtFindsEveryFieldsCentre() {
    std::vector<int> fields;
    // Collects 72 fields: 40 on the track, 16 in the goal rows and 16 in the houses.
    for (int n = 1; n <= 40; ++n)
        fields.push_back(n);
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) {
            // GoalField() counts from 1 and HouseSlot() from 0, hence k + 1 in one call and k in
            // the other.
            fields.push_back(GoalField(c, k + 1));
            fields.push_back(HouseSlot(c, k));
        }
    for (int field : fields) {
        const auto corner = g_fieldXY[field];
        QVERIFY(corner);
        // The table holds the upper left corner of a picture, and track pictures differ in size
        // from the others. Half the matching size leads to the centre.
        const int size = IsTrackField(field) ? kTrackImageSize : kSmallImageSize;
        QCOMPARE(FieldAt({corner->x + size / 2, corner->y + size / 2}), std::optional<int>(field));
    }
    QCOMPARE(FieldAt({200, 210}), std::nullopt); // the centre picture
}

void TestGameStatus::trackerNotesAThrowThatPassedTheTurn() {
    CNullGameEffects effects;
    // Three throws are scripted for the three presses below. A further throw would call front() on
    // an empty deque, which is undefined, so a new press needs another number here.
    std::deque<int> dice{3, 6, 5};
    CGame game(effects, [&] {
        const int d = dice.front();
        dice.pop_front();
        return d;
    });
    CStatusTracker tracker;
    // Gives the tracker the starting position, against which the first throw can be compared.
    tracker.Observe(game.State(), game.Cells());
    // Red with all pieces at home throws a 3: the turn stays, two tries left, no note.
    QVERIFY(game.OnDiceRed());
    tracker.Observe(game.State(), game.Cells());
    QCOMPARE(tracker.Note(), QString());
    QCOMPARE(StatusText(game.State(), game.Cells(), {}, tracker.FinishOrder()), "Rot: noch 2 Würfe");
    // A six brings a piece out; moved on to red's last field, a 5 overshoots and the turn passes.
    QVERIFY(game.OnDiceRed());
    tracker.Observe(game.State(), game.Cells());
    // Setting the cell directly avoids playing the piece round the track. From 40 a 5 would need
    // 45 steps where 44 is the limit, and the pieces at home need a six.
    CGameSetup::Cells(game).SetPiece(kRed, 0, 40);
    // The moved piece is observed before the throw, so that the next Observe() sees the throw's
    // effect alone.
    tracker.Observe(game.State(), game.Cells());
    QVERIFY(game.OnDiceRed());
    tracker.Observe(game.State(), game.Cells());
    // The state now shows blue's turn, so red's lost throw survives only in this note.
    QCOMPARE(tracker.Note(), "Rot hat eine 5 gewürfelt und kann nicht ziehen.");
    // StatusText() is not given the note; the two texts are separate.
    QCOMPARE(StatusText(game.State(), game.Cells(), {}, tracker.FinishOrder()), "Blau würfelt");
    tracker.SetNote("x");
    tracker.Observe(game.State(), game.Cells()); // nothing changed: the note stays
    QCOMPARE(tracker.Note(), "x");
}

void TestGameStatus::trackerKeepsTheFinishingOrderUntilANewGame() {
    GameState state;
    CCellStore cells;
    CStatusTracker tracker;
    // Colours finish one at a time with an Observe() after each, since flags set together would
    // not show who came first. The cells stay untouched, so the order comes from the flags alone.
    for (int c : {2, 0, 3, 1}) {
        state.g_finished[c] = true;
        tracker.Observe(state, cells);
    }
    QCOMPARE(tracker.FinishOrder(), (std::vector<int>{2, 0, 3, 1}));
    // With all finished flags cleared, the tracker takes the state for a new game and forgets the
    // order.
    state.g_finished.fill(false);
    tracker.Observe(state, cells);
    QVERIFY(tracker.FinishOrder().empty());
}

// This main creates no GUI application, which suffices for texts and coordinates. A test that
// opens a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestGameStatus)
#include "tst_gamestatus.moc"
