// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games played by the computer on all colours, with the board's invariants checked throughout.
#include "game/autoplay.h"
#include "game/gamesetup.h"
#include "recorder.h"

#include <QTest>

#include <numeric>
#include <set>

using namespace tavo;
using namespace tavo::test;

namespace {

// What must hold after every throw, whatever happened in it.
QString BrokenInvariant(const CGame& game) {
    const auto& s = game.State();
    std::set<int> track;
    for (int c = 0; c < 4; ++c) {
        std::set<int> own;
        for (int i = 0; i < 4; ++i) {
            const int v = game.Cells().Piece(c, i);
            // Checked for each of the four pieces, so flag and markers must change together: red
            // is finished with 1004 in all four cells, and a single 1004 without the flag, or the
            // flag with one piece still at 410, is a fault.
            if (s.g_finished[c] != (v == FinishedMarker(c)))
                return QString("colour %1 piece %2 holds %3, finished %4")
                    .arg(c)
                    .arg(i)
                    .arg(v)
                    .arg(s.g_finished[c]);
            // Home (0) and the finished marker are held by several pieces at once, so they must be
            // skipped before the duplicate checks below.
            if (v == 0 || v == FinishedMarker(c))
                continue;
            if (!IsTrackField(v) && !IsGoalField(c, v))
                return QString("colour %1 holds field %2").arg(c).arg(v);
            // insert() gives false in second when the field is already in the set. This set is per
            // colour and takes track and goal fields alike.
            if (!own.insert(v).second)
                return QString("two pieces of colour %1 on %2").arg(c).arg(v);
            // This set spans all colours. Two colours on one track field mean that a capture did
            // not send the loser home.
            if (IsTrackField(v) && !track.insert(v).second)
                return QString("an uncaptured piece shares field %1").arg(v);
        }
        if (s.g_finished[c] && s.g_turn[c])
            return QString("finished colour %1 holds the turn").arg(c);
    }
    // None at all is allowed, since nobody holds the turn once the game is over.
    if (std::count(s.g_turn.begin(), s.g_turn.end(), true) > 1)
        return "more than one colour holds the turn";
    return {};
}

} // namespace

class TestFullGame : public QObject {
    Q_OBJECT
private slots:
    void seededGameKeepsInvariants_data();
    void seededGameKeepsInvariants();
    void openingColourOnlyTurnsTheGame();
    void gamesSideBySideShareNothing();
    void serverGameEmitsEveryPacket();
};

void TestFullGame::seededGameKeepsInvariants_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("opening");
    // Four seeds by four openings give 16 rows; seed and opening in the row name are enough to
    // replay a failing game.
    for (quint64 seed : {1u, 2u, 3u, 1234567u})
        for (int opening = 0; opening < 4; ++opening)
            QTest::addRow("seed %llu, opened by %d", seed, opening) << seed << opening;
}

void TestFullGame::seededGameKeepsInvariants() {
    QFETCH(quint64, seed);
    QFETCH(int, opening);
    CNullGameEffects effects;
    CGame game(effects, CRandomDie(seed));
    QString broken;
    int ticks = 0;
    // QVERIFY in the lambda would return from the lambda only, so the callback just notes the
    // fault and the test checks it after the game.
    const auto result = PlayComputerGame(game, opening, 100000, [&](const CGame& g) {
        ++ticks;
        // Only the first fault is kept, as later ones may merely follow from it.
        if (broken.isEmpty())
            broken = BrokenInvariant(g);
    });
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QVERIFY(result.completed);
    // A colour listed twice would leave the set short of one. The extra parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    QCOMPARE(std::set<int>(result.finishOrder.begin(), result.finishOrder.end()),
             (std::set<int>{0, 1, 2, 3}));
    QVERIFY(result.throws > 100);
    QCOMPARE(result.throws, ticks + 1); // the opening press, then one throw per tick
    for (int c = 0; c < 4; ++c) {
        // A finished game must refuse the die to every colour. The press comes before the sums, so
        // a refused press that still counted in one of them would show up there.
        QVERIFY(!game.OnDice(c));
        QCOMPARE(std::accumulate(game.State().g_diceStats[c].begin(), game.State().g_diceStats[c].end(), 0),
                 int(game.State().g_throwCount[c]));
    }
    QCOMPARE(game.State().g_turn, (std::array<bool, 4>{false, false, false, false}));
}

// With the computer on every colour the board is symmetric: the same dice give the same game, turned.
void TestFullGame::openingColourOnlyTurnsTheGame() {
    CNullGameEffects effects;
    CGame reference(effects, CRandomDie(77));
    const auto first = PlayComputerGame(reference, 0);
    for (int opening = 1; opening < 4; ++opening) {
        CGame game(effects, CRandomDie(77));
        const auto result = PlayComputerGame(game, opening);
        QCOMPARE(result.throws, first.throws);
        // Colours shift by the opening: if colour 3 comes first in the reference game, opening 2
        // must give (3 + 2) % 4 = 1 first.
        for (int n = 0; n < 4; ++n)
            QCOMPARE(result.finishOrder[n], (first.finishOrder[n] + opening) % 4);
    }
}

// Plays seed 99 once alone and once interleaved with another game. State shared between CGame
// objects would let the second game disturb the first and change its throws.
void TestFullGame::gamesSideBySideShareNothing() {
    CNullGameEffects effects;
    CGame alone(effects, CRandomDie(99));
    const auto expected = PlayComputerGame(alone, 2);

    CGame first(effects, CRandomDie(99));
    CGame second(effects, CRandomDie(5));
    CGameSetup::State(first).g_computer.fill(true);
    CGameSetup::State(second).g_computer.fill(true);
    first.OnDice(2);
    second.OnDice(0);
    // A reference, so the loop sees the flags change; a copy would stay false and the loop would
    // run to its limit.
    const auto& done = first.State().g_finished;
    for (int tick = 0; tick < 100000 && !std::all_of(done.begin(), done.end(), [](bool f) { return f; });
         ++tick) {
        // The games alternate tick by tick. The loop ends with the first game, and the second may
        // still be unfinished then.
        first.OnComputerTimer();
        second.OnComputerTimer();
    }
    for (int c = 0; c < 4; ++c)
        QCOMPARE(first.State().g_throwCount[c], alone.State().g_throwCount[c]);
    QCOMPARE(std::accumulate(first.State().g_throwCount.begin(), first.State().g_throwCount.end(), 0),
             expected.throws);
}

void TestFullGame::serverGameEmitsEveryPacket() {
    CRecorder effects;
    CGame game(effects, CRandomDie(2024));
    // The game needs its effects when it is constructed, so the recorder can learn of the game
    // only afterwards.
    effects.Attach(game);
    auto& s = CGameSetup::State(game);
    // As a private online game starts with no client playing: the computer on every colour,
    // the first turn given straight to green.
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    s.g_computer.fill(true);
    s.g_turn.fill(false);
    s.g_turn[kGreen] = true;
    s.g_firstThrowPending = false;
    // The ticks go on after the last finish, so finding 'E' as the very last packet below also
    // shows that a finished game sends nothing more.
    for (int tick = 0; tick < 100000; ++tick)
        game.OnComputerTimer();

    std::vector<int> finishers;
    int dice = 0;
    for (const auto& p : effects.packets) {
        QVERIFY2(p.toClients && p.dest == 3, "the server broadcasts everything here");
        if (p.type == 'D') {
            ++dice;
            QVERIFY(p.die >= 1 && p.die <= 6);
            QVERIFY(p.tries >= 1);
        }
        if (p.type == 'F')
            finishers.push_back(p.value);
        QVERIFY(p.type != 'T'); // no client plays
    }
    // One 'D' packet for each throw counted, over all colours.
    QCOMPARE(dice, std::accumulate(s.g_throwCount.begin(), s.g_throwCount.end(), 0));
    QCOMPARE(finishers.size(), std::size_t(4));
    QCOMPARE(effects.packets.back().type, 'E');
    QCOMPARE(effects.chat.size(), std::size_t(9)); // four names, four announcements, the closing line
    QCOMPARE(effects.chat[1].text, std::string(" hat das Spiel gewonnen! Herzlichen Glückwunsch!"));
    for (int n : {3, 5, 7})
        QCOMPARE(effects.chat[n].text, std::string(" hat alle Figuren nach Hause gebracht!"));
    // Ties the two records together: the first name in the chat belongs to the colour of the first
    // 'F' packet.
    QCOMPARE(effects.chat[0].text, s.g_playerName[finishers[0]]);
    QCOMPARE(s.g_finishPoints, 10);
    // The game is online but not public, so no points are reported although g_finishPoints has
    // changed.
    QVERIFY(effects.finishPoints.empty() && effects.capturePoints.empty());
}

QTEST_GUILESS_MAIN(TestFullGame)
#include "tst_fullgame.moc"
