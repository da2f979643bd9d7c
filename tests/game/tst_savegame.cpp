// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a local game aside and taking it up again: the save file written and read, damaged and
// foreign files refused, a restored game throwing as the original would, and taking back moves.
#include "game/gamesetup.h"
#include "game/imageids.h"
#include "game/savefile.h"
#include "recorder.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace tavo;
using namespace tavo::test;

// Declares the enum to the meta-type system so that a QVariant can carry it: the "error" column of
// the refusal test stores it there and QFETCH takes it out again. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(tavo::SaveFileError)

namespace {

// Red is played by a person who always moves its first movable piece; the computer plays the rest.
// One step: red throws or moves, or the computer's timer ticks.
void Step(CGame& game) {
    // This is a reference into the game, so it shows the state at the moment of reading; nothing
    // from it may be kept across a move.
    const GameState& s = game.State();
    if (!s.g_turn[kRed] || s.g_computer[kRed]) {
        game.OnComputerTimer();
        return;
    }
    const int die = game.Cells().Die(kRed);
    // A die of 0 means nothing has been thrown, so there is nothing to move. Otherwise the pieces
    // are tried in index order, those on 0 are passed over, and the first move the game accepts
    // ends the step. If all are refused, red throws below. The fixed order makes a step depend on
    // the game alone, which the replaying tests build on.
    if (die != 0 && s.g_tries != 0)
        for (int i = 0; i < 4; ++i) {
            const int from = game.Cells().Piece(kRed, i);
            if (from != 0 && game.MoveRed(from))
                return;
        }
    game.OnDiceRed();
}

// Everything a player could see of a game, to compare two games step by step.
QString Position(const CGame& game) {
    // With MidGame restored, red gives "5 0 0 410 d3 t1 n5", blue "1001 1001 1001 1001 d0 t0 n10",
    // and the text ends in "tries1". The state of the random die is not part of it, so two dice
    // that have drifted apart show only at a later throw.
    QStringList parts;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 4; ++i)
            parts << QString::number(game.Cells().Piece(c, i));
        parts << "d" + QString::number(game.Cells().Die(c)) << "t" + QString::number(game.State().g_turn[c])
              << "n" + QString::number(game.State().g_throwCount[c]);
    }
    parts << "tries" + QString::number(game.State().g_tries);
    return parts.join(' ');
}

bool AllFinished(const CGame& game) {
    const auto& f = game.State().g_finished;
    return std::all_of(f.begin(), f.end(), [](bool v) { return v; });
}

// A game in the middle: red has thrown a 3 and must move; blue has finished first.
SaveGame MidGame() {
    // The values have to agree with each other, because each refusal row changes one part of this
    // game and expects exactly that part to be reported. Red's die 3 is also its last die, only
    // red has the turn, and blue is finished both in the flags and in the order.
    SaveGame save;
    GameSnapshot& g = save.game;
    g.pieces = {{{5, 0, 0, 410}, {1001, 1001, 1001, 1001}, {21, 23, 0, 0}, {0, 0, 0, 0}}};
    g.dice = {3, 0, 0, 0};
    g.turn = {true, false, false, false};
    g.firstThrowPending = false;
    g.tries = 1;
    g.lastDie = {3, 4, 1, 2};
    g.finished = {false, true, false, false};
    g.computer = {false, true, true, true};
    g.strength = {Strength::kStandard, Strength::kStrong, Strength::kStandard, Strength::kStandard};
    g.computerSpeedMs = 750;
    // Each row adds up to that colour's throwCount: 1+1+1+0+0+2 = 5 for red, 3+0+2+1+0+4 = 10 for
    // blue, then 3 and 2. Changing one without the other makes the file impossible to read back.
    g.diceStats = {{{1, 1, 1, 0, 0, 2}, {3, 0, 2, 1, 0, 4}, {2, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0}}};
    g.throwCount = {5, 10, 3, 2};
    // First the seed, then the number of draws since; 20 is the sum of the throws 5+10+3+2.
    g.die = DieState{20261218, 20};
    save.finishOrder = {kBlue};
    return save;
}

QString Text(const SaveGame& save) {
    return QString::fromStdString(WriteSaveFile(save));
}

} // namespace

// Qt Test runs each private slot as a test of its own and calls the slot with the suffix _data
// first to fill its table. Each test builds its own games and texts, so their order does not
// matter.
class TestSaveGame : public QObject {
    Q_OBJECT
private slots:
    void fileRoundTrip();
    void acceptedForms_data();
    void acceptedForms();
    void damagedAndForeignFilesAreRefused_data();
    void damagedAndForeignFilesAreRefused();
    void dieTakenUpWhereItStood();
    void restoredGameThrowsAsTheOriginal();
    void restoreRefusedInANetworkRole();
    void restoreShowsTheGame();
    void undoTakesBackThePersonsLastMove();
    void undoGoesBackMoveByMove();
    void undoKeepsWhoPlaysWhat();
    void noUndoForTheComputerNorOnline();
};

void TestSaveGame::fileRoundTrip() {
    const SaveGame save = MidGame();
    const std::string text = WriteSaveFile(save);
    QVERIFY(text.starts_with("TAVO-Spielstand 1\n"));
    QVERIFY(text.size() < 1024);
    const auto read = ReadSaveFile(text);
    // Reading gives either a game or a problem. The alternative is checked first, since std::get
    // on the wrong one would throw instead of failing the test with its place.
    QVERIFY(std::holds_alternative<SaveGame>(read));
    QVERIFY(std::get<SaveGame>(read) == save);
}

// Files a person may have edited or moved between systems.
void TestSaveGame::acceptedForms_data() {
    QTest::addColumn<QString>("text");
    const QString text = Text(MidGame());
    QTest::newRow("as written") << text;
    QTest::newRow("CR LF line ends") << QString(text).replace("\n", "\r\n");
    // The line break in front of the key matters: a bare "dice=" would also be found inside
    // "last_dice=".
    QTest::newRow("comments and blank lines") << QString(text).replace("\ndice=", "\n\n# Würfel\ndice=");
    QTest::newRow("spaces around the values") << QString(text).replace("tries=1", "tries = 1 ");
    // Without SkipEmptyParts the empty part after the last line break would be reversed along with
    // the keys and land right below the header. The reversal itself starts at the second line,
    // because the header has to stay first.
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    std::reverse(lines.begin() + 1, lines.end());
    QTest::newRow("keys in another order") << lines.join('\n');
    QTest::newRow("without the die") << QString(text).remove(QRegularExpression("die=[^\n]*\n"));
    QTest::newRow("no line end at the end") << text.chopped(1);
}

void TestSaveGame::acceptedForms() {
    QFETCH(QString, text);
    const auto read = ReadSaveFile(text.toStdString());
    QVERIFY2(std::holds_alternative<SaveGame>(read), qPrintable(text));
    SaveGame expected = MidGame();
    // The die is the one key that may be absent. The game is then read without a die state, and
    // everything else must still be equal.
    if (!text.contains("die="))
        expected.game.die.reset();
    QVERIFY(std::get<SaveGame>(read) == expected);
}

void TestSaveGame::damagedAndForeignFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SaveFileError>("error");
    QTest::addColumn<int>("line"); // 0: the file as a whole
    QTest::addColumn<QString>("key");

    const QString good = Text(MidGame());
    const auto lineOf = [&good](const QString& key) {
        return good.left(good.indexOf("\n" + key + "=")).count('\n') + 2;
    };
    // Replaces one value and leaves the other lines as they are. The leading line break ties the
    // match to the start of a line, so that "dice" does not change "last_dice" as well.
    const auto with = [&good](const QString& key, const QString& value) {
        QString text = good;
        text.replace(QRegularExpression("\n" + key + "=[^\n]*"), "\n" + key + "=" + value);
        return text.toUtf8();
    };
    using E = SaveFileError;
    QTest::newRow("empty") << QByteArray() << E::NotASaveFile << 0 << "";
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << E::NotASaveFile << 0
                               << "";
    QTest::newRow("another program's settings")
        << QByteArray("[General]\nred=1\n") << E::NotASaveFile << 0 << "";
    QTest::newRow("the magic word alone") << QByteArray("TAVO-Spielstand") << E::NotASaveFile << 0 << "";
    QTest::newRow("no format number") << QByteArray("TAVO-Spielstand eins\n") << E::NotASaveFile << 0 << "";
    // The added signs form a comment line, which would be accepted in a shorter file, so the size
    // alone is the reason for the refusal.
    QTest::newRow("larger than any save file")
        << (good + QString("#").repeated(int(kMaxSaveFileBytes))).toUtf8() << E::NotASaveFile << 0 << "";
    QTest::newRow("a newer format") << QString(good).replace("Spielstand 1", "Spielstand 2").toUtf8()
                                    << E::NewerFormat << 1 << "";
    // The cut keeps the line break after the dice, so the last line is whole and the missing key
    // is the error. A key that is not there has no line, hence 0.
    QTest::newRow("cut off after the dice")
        << good.left(good.indexOf("\nturn=") + 1).toUtf8() << E::MissingKey << 0 << "turn";
    QTest::newRow("a line without =")
        << QString(good).replace("\ntries=", "\ntries ").toUtf8() << E::Syntax << lineOf("tries") << "";
    // The good text ends in a line break, so the appended line is numbered one above the count of
    // breaks. The error points at the second occurrence, not at the first.
    QTest::newRow("a key twice") << (good + "tries=2\n").toUtf8() << E::DuplicateKey
                                 << int(good.count('\n')) + 1 << "tries";
    QTest::newRow("an unknown key") << (good + "luck=6\n").toUtf8() << E::UnknownKey
                                    << int(good.count('\n')) + 1 << "luck";
    // From here to the die's row the value is wrong by itself: a wrong count, no number, outside
    // its range or named twice. No other line is needed to see it.
    QTest::newRow("three pieces") << with("red", "5 0 0") << E::BadValue << lineOf("red") << "red";
    QTest::newRow("a piece that is no number")
        << with("red", "5 x 0 0") << E::BadValue << lineOf("red") << "red";
    QTest::newRow("a negative die") << with("dice", "3 -1 0 0") << E::BadValue << lineOf("dice") << "dice";
    QTest::newRow("a die of seven") << with("dice", "7 0 0 0") << E::BadValue << lineOf("dice") << "dice";
    QTest::newRow("four tries") << with("tries", "4") << E::BadValue << lineOf("tries") << "tries";
    QTest::newRow("a flag of two") << with("computer", "0 2 1 1") << E::BadValue << lineOf("computer")
                                   << "computer";
    QTest::newRow("an unknown level") << with("strength", "standard unbesiegbar standard standard")
                                      << E::BadValue << lineOf("strength") << "strength";
    QTest::newRow("a speed of 0") << with("speed_ms", "0") << E::BadValue << lineOf("speed_ms") << "speed_ms";
    QTest::newRow("a speed of 60001")
        << with("speed_ms", "60001") << E::BadValue << lineOf("speed_ms") << "speed_ms";
    QTest::newRow("a finisher twice")
        << with("finish_order", "blue blue") << E::BadValue << lineOf("finish_order") << "finish_order";
    QTest::newRow("a die replayed beyond its draws")
        << with("die", "1 " + QString::number(CRandomDie::kMaxDraws + 1)) << E::BadValue << lineOf("die")
        << "die";
    // From here on every value is well formed, but contradicts the rules or another line: here red
    // has two pieces on 5. The report names the line that does not fit the rest.
    QTest::newRow("two red pieces on one field")
        << with("red", "5 5 0 410") << E::Impossible << lineOf("red") << "red";
    QTest::newRow("a red piece in blue's goal")
        << with("red", "110 0 0 410") << E::Impossible << lineOf("red") << "red";
    // Red's first piece stands on 5 too. The clash is reported at yellow's line, although red's
    // shares the field.
    QTest::newRow("yellow left standing under red")
        << with("yellow", "5 23 0 0") << E::Impossible << lineOf("yellow") << "yellow";
    QTest::newRow("half a finished colour")
        << with("red", "1004 1004 0 0") << E::Impossible << lineOf("red") << "red";
    QTest::newRow("finished with its pieces out")
        << with("finished", "1 1 0 0") << E::Impossible << lineOf("finished") << "finished";
    QTest::newRow("two colours at the turn")
        << with("turn", "1 0 1 0") << E::Impossible << lineOf("turn") << "turn";
    QTest::newRow("nobody at the turn")
        << with("turn", "0 0 0 0") << E::Impossible << lineOf("turn") << "turn";
    // Red's die is cleared too, so that the turn is the only thing wrong; a 3 left with red would
    // be a die of a colour not at the turn.
    QTest::newRow("the finished colour at the turn")
        << QString::fromUtf8(with("turn", "0 1 0 0")).replace("dice=3 0 0 0", "dice=0 0 0 0").toUtf8()
        << E::Impossible << lineOf("turn") << "turn";
    QTest::newRow("a die with a colour not at the turn")
        << with("dice", "3 0 5 0") << E::Impossible << lineOf("dice") << "dice";
    QTest::newRow("a die not the one last thrown")
        << with("last_dice", "4 4 1 2") << E::Impossible << lineOf("last_dice") << "last_dice";
    // Green's 3 throws stand against 1+1 = 2 in its statistics.
    QTest::newRow("counts that do not add up")
        << with("throws", "5 10 3 3") << E::Impossible << lineOf("throws") << "throws";
    QTest::newRow("a finisher missing from the order")
        << with("finish_order", "") << E::Impossible << lineOf("finish_order") << "finish_order";
    QTest::newRow("an unfinished colour in the order")
        << with("finish_order", "blue red") << E::Impossible << lineOf("finish_order") << "finish_order";
}

void TestSaveGame::damagedAndForeignFilesAreRefused() {
    QFETCH(QByteArray, file);
    QFETCH(SaveFileError, error);
    QFETCH(int, line);
    QFETCH(QString, key);
    // The view gets its length from the array, so the zeros inside the picture row reach the
    // reader.
    const auto read = ReadSaveFile(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
    QVERIFY(std::holds_alternative<SaveFileProblem>(read));
    const SaveFileProblem& problem = std::get<SaveFileProblem>(read);
    QCOMPARE(problem.error, error);
    QCOMPARE(problem.line, line);
    QCOMPARE(QString::fromStdString(problem.key), key);
    if (error == SaveFileError::NewerFormat)
        QCOMPARE(problem.format, 2);
}

void TestSaveGame::dieTakenUpWhereItStood() {
    CRandomDie die(99);
    for (int n = 0; n < 123; ++n)
        die();
    // The state is only a seed and a count of draws; a die made from it must stand where the first
    // one stands, which the thousand equal throws below confirm.
    auto copy = CRandomDie::FromState(die.State());
    QVERIFY(copy);
    QCOMPARE(copy->State(), (DieState{99, 123}));
    for (int n = 0; n < 1000; ++n)
        QCOMPARE((*copy)(), die());
    // Past its bound a die seeds itself from its own faces: the replay stays short and exact.
    CRandomDie longRun(5);
    for (std::uint64_t n = 0; n < CRandomDie::kMaxDraws + 17; ++n)
        longRun();
    // Past the bound the count starts again, so kMaxDraws + 17 draws leave 17.
    QCOMPARE(longRun.State().draws, std::uint64_t(17));
    auto again = CRandomDie::FromState(longRun.State());
    QVERIFY(again);
    for (int n = 0; n < 100; ++n)
        QCOMPARE((*again)(), longRun());
    // A count above the bound cannot come from a die that restarts its count, so no die is made
    // from it.
    QVERIFY(!CRandomDie::FromState({1, CRandomDie::kMaxDraws + 1}));
}

// Saved in the middle, written, read and taken up by another game: both play on alike to the end.
void TestSaveGame::restoredGameThrowsAsTheOriginal() {
    CNullGameEffects effects;
    CGame original(effects, CRandomDie(20260601));
    for (int c = 1; c < 4; ++c)
        original.SetComputer(c, true);
    original.SetComputerStrength(kYellow, Strength::kStrong);
    original.OnDiceRed();
    for (int n = 0; n < 300; ++n)
        Step(original);
    // Makes sure that the 300 steps really end in the middle of a game; with a finished one the
    // comparison below would have nothing to do.
    QVERIFY(!AllFinished(original));

    // The finishing order is left empty, which the reader accepts only while no colour has
    // finished. Another seed or more steps could break this and make the file impossible.
    SaveGame save{original.Snapshot(), {}};
    const auto read = ReadSaveFile(WriteSaveFile(save));
    QVERIFY(std::holds_alternative<SaveGame>(read));
    // The seed differs from the original's on purpose: equal throws can then come only from the
    // restored die.
    CGame resumed(effects, CRandomDie(1));
    QVERIFY(resumed.Restore(std::get<SaveGame>(read).game));
    QCOMPARE(Position(resumed), Position(original));
    QCOMPARE(resumed.ComputerStrength(kYellow), Strength::kStrong);
    QCOMPARE(resumed.State().g_computer, original.State().g_computer);
    int steps = 0;
    // The bound keeps a game that never ends from hanging the test; the check after the loop then
    // fails. A difference ends the test at the first step where it shows.
    for (; steps < 20000 && !AllFinished(original); ++steps) {
        Step(original);
        Step(resumed);
        QCOMPARE(Position(resumed), Position(original));
    }
    QVERIFY(AllFinished(resumed));
    QCOMPARE(resumed.State().g_diceStats, original.State().g_diceStats);
}

void TestSaveGame::restoreRefusedInANetworkRole() {
    CNullGameEffects effects;
    CGame game(effects, CRandomDie(3));
    game.SetNetRole(kServer);
    const GameSnapshot before = game.Snapshot();
    QVERIFY(!game.Restore(MidGame().game));
    // A refused restore must leave the game as it was, so the state has to be checked before any
    // of it is taken over.
    QVERIFY(game.Snapshot() == before);
    game.SetNetRole(kNotNetworked);
    GameSnapshot impossible = MidGame().game;
    impossible.turn = {true, true, false, false};
    QVERIFY(!game.Restore(impossible));
    QVERIFY(game.Snapshot() == before);
    // The same game that was refused above is accepted now, so the network role was the reason.
    QVERIFY(game.Restore(MidGame().game));
    QCOMPARE(game.Cells().Piece(kRed, 0), 5);
}

// The window learns of everything it must show afresh.
void TestSaveGame::restoreShowsTheGame() {
    CRecorder effects;
    CGame game(effects);
    effects.Attach(game);
    QVERIFY(game.Restore(MidGame().game));
    QCOMPARE(effects.redraws, 1);
    // Red, a person at the turn, shows the die of 3 just thrown; the computer's colours show their
    // last dice 4, 1 and 2.
    QCOMPARE(effects.faces, (std::array<int, 4>{ico::kPersonThrown + 3, ico::kComputerLastDie + 4,
                                                ico::kComputerLastDie + 1, ico::kComputerLastDie + 2}));
    // The timer is started once, with the restored speed, even though a person has the turn.
    QCOMPARE(effects.timer, std::vector<int>{750});
    // The restored states are those of red's die: piece 0 on 5 and piece 3 in the goal can move.
    QCOMPARE(game.State().g_movable, (std::array<std::uint16_t, 4>{1, 2, 2, 1}));
    // The restored die of 3 is still to be played: 5 + 3 = 8.
    QVERIFY(game.MoveRed(5));
    QCOMPARE(game.Cells().Piece(kRed, 0), 8);
}

void TestSaveGame::undoTakesBackThePersonsLastMove() {
    CRecorder effects;
    CGame game(effects, CRandomDie(77));
    effects.Attach(game);
    for (int c = 1; c < 4; ++c)
        game.SetComputer(c, true);
    game.OnDiceRed();
    // A throw alone is nothing to take back; only a move is.
    QVERIFY(!game.CanUndo());
    // Until red has moved a piece by its own choice and the computer has answered.
    const auto redHasThrownAgain = [&game] {
        return game.State().g_turn[kRed] && game.Cells().Die(kRed) != 0 && game.State().g_tries > 0;
    };
    while (!game.CanUndo() || !redHasThrownAgain())
        Step(game);
    const GameSnapshot now = game.Snapshot();
    QVERIFY(game.UndoPersonMove());
    const GameSnapshot before = game.Snapshot();
    // The undo goes back past the computer's answers to the moment before red's move, with red's
    // die thrown and the move still open.
    QVERIFY(before.pieces != now.pieces);
    QVERIFY(before.throwCount != now.throwCount); // the computer's throws since are undone too
    QVERIFY(before.turn[kRed]);
    QVERIFY(before.dice[kRed] != 0);
    QVERIFY(before.tries > 0);
    QCOMPARE(effects.faces[kRed], ico::kPersonThrown + before.dice[kRed]);
    QVERIFY(effects.redraws > 0);

    // The same choice again leads to the same game: the die is the one it was.
    Step(game);
    // The single step before this loop is needed: right after the undo red has already thrown, so
    // the condition holds and the loop would end at once without the move being made again.
    while (!redHasThrownAgain())
        Step(game);
    QVERIFY(game.Snapshot() == now);
}

void TestSaveGame::undoGoesBackMoveByMove() {
    CNullGameEffects effects;
    CGame game(effects, CRandomDie(8));
    game.OnDiceRed();
    std::vector<GameSnapshot> beforeMoves;
    // Everybody is a person here: every move is one to take back.
    for (int n = 0; n < 400 && beforeMoves.size() < 12; ++n) {
        const GameState& s = game.State();
        // The index of the first set flag is the colour at the turn. It relies on one flag being
        // set; with none it would be 4, which is no colour.
        const int c = static_cast<int>(std::find(s.g_turn.begin(), s.g_turn.end(), true) - s.g_turn.begin());
        // Taken before every attempt but kept only if a move follows, since a throw does not
        // become a point to return to.
        const GameSnapshot before = game.Snapshot();
        bool moved = false;
        if (game.Cells().Die(c) != 0 && s.g_tries != 0)
            for (int i = 0; i < 4 && !moved; ++i)
                moved = game.Cells().Piece(c, i) != 0 && game.Move(c, game.Cells().Piece(c, i));
        if (moved)
            beforeMoves.push_back(before);
        else
            game.OnDice(c);
    }
    // Fails here if 400 steps were too few, rather than passing below with fewer moves.
    QCOMPARE(beforeMoves.size(), std::size_t(12));
    while (!beforeMoves.empty()) {
        QVERIFY(game.UndoPersonMove());
        // The newest move comes back first, and the whole snapshot is compared, including the die
        // and the statistics. After twelve undos nothing may be left.
        QVERIFY(game.Snapshot() == beforeMoves.back());
        beforeMoves.pop_back();
    }
    QVERIFY(!game.CanUndo());
    QVERIFY(!game.UndoPersonMove());
}

void TestSaveGame::undoKeepsWhoPlaysWhat() {
    CNullGameEffects effects;
    CGame game(effects, CRandomDie(21));
    for (int c = 1; c < 4; ++c)
        game.SetComputer(c, true);
    game.OnDiceRed();
    while (!game.CanUndo())
        Step(game);
    game.SetComputer(kYellow, true);
    // Changed after the move that is taken back. A snapshot carries a speed of its own, but the
    // undo has to keep the present 40.
    game.SetComputerSpeed(40);
    QVERIFY(game.UndoPersonMove());
    QVERIFY(game.State().g_computer[kYellow]);
    QCOMPARE(game.State().g_computerSpeedMs, 40u);
}

void TestSaveGame::noUndoForTheComputerNorOnline() {
    CNullGameEffects effects;
    CGame computer(effects, CRandomDie(4));
    for (int c = 0; c < 4; ++c)
        computer.SetComputer(c, true);
    computer.OnDiceRed();
    for (int n = 0; n < 200; ++n)
        computer.OnComputerTimer();
    // Two hundred ticks with the computer on every seat leave nothing to take back, because only a
    // person's moves count.
    QVERIFY(!computer.CanUndo());

    CGame host(effects, CRandomDie(4));
    for (int c = 1; c < 4; ++c)
        host.SetComputer(c, true);
    host.OnDiceRed();
    while (!host.CanUndo())
        Step(host);
    // Opening a server ends what could be taken back, and nothing online is a point to return to.
    host.SetNetRole(kServer);
    QVERIFY(!host.CanUndo());
    QVERIFY(!host.UndoPersonMove());
    // Returning to a local game does not bring back the moves dropped when the server was opened.
    host.SetNetRole(kNotNetworked);
    QVERIFY(!host.CanUndo());

    CGame fresh(effects, CRandomDie(4));
    for (int c = 1; c < 4; ++c)
        fresh.SetComputer(c, true);
    fresh.OnDiceRed();
    while (!fresh.CanUndo())
        Step(fresh);
    // A new game must not be able to return into the old one, so the reset drops the stored moves.
    fresh.ResetGame();
    QVERIFY(!fresh.CanUndo());
}

// Supplies a main function with a QCoreApplication, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSaveGame)
#include "tst_savegame.moc"
