// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player list model: the name tests the server and the client make, and the rows a view follows.
#include "net/roster.h"

#include <QTest>

using namespace tavo;

namespace {

// Records the view calls as text.
class CRecordingView : public net::IRosterView {
public:
    QStringList calls;
    void OnRosterCleared() override { calls << "cleared"; }
    void OnRowAdded(int row) override { calls << QString("added %1").arg(row); }
    void OnRowReplaced(int row) override { calls << QString("replaced %1").arg(row); }
    void OnRowRemoved(int row) override { calls << QString("removed %1").arg(row); }
};

// The names are the game's: a roster over a state that names its players.
struct ThreeRows {
    GameState state;
    net::CRoster roster{state};
    ThreeRows() {
        state.g_playerName[0] = "Anna";
        state.g_playerName[1] = "Bert2";
        roster.Add(3);
        roster.Add(0);
        roster.Add(1);
    }
    // What a rename does: the game takes the new name, the roster shows it.
    bool Rename(int seat, const std::string& name) {
        state.g_playerName[static_cast<std::size_t>(seat)] = name;
        return roster.Changed(seat);
    }
};

} // namespace

class TestRoster : public QObject {
    Q_OBJECT
private slots:
    void nameTests_data();
    void nameTests();
    void changesKeepTheOrderOfArrival();
    void moderatorMarkBelongsToTheSeat();
};

void TestRoster::nameTests_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("beginsAny");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<int>("row");
    QTest::newRow("exact") << "Anna" << true << true << 1;
    // AnyBeginsWith and Holds ignore case, while Find wants the exact spelling: aNNA is held, yet
    // Find gives -1 for it.
    QTest::newRow("other case") << "aNNA" << true << true << -1;
    QTest::newRow("prefix of a name") << "Ann" << true << false << -1;
    QTest::newRow("prefix in other case") << "spieler" << true << false << -1;
    // The prefix test runs one way: a row's name has to begin with the given text, so the shorter
    // Anna does not match Annabel.
    QTest::newRow("longer than every name") << "Annabel" << false << false << -1;
    QTest::newRow("not there") << "Carl" << false << false << -1;
}

void TestRoster::nameTests() {
    QFETCH(QString, name);
    QFETCH(bool, beginsAny);
    QFETCH(bool, holds);
    QFETCH(int, row);
    const ThreeRows rows;
    const net::CRoster& roster = rows.roster;
    QCOMPARE(roster.AnyBeginsWith(name.toStdString()), beginsAny);
    QCOMPARE(roster.Holds(name.toStdString()), holds);
    QCOMPARE(roster.Find(name.toStdString()), row);
}

void TestRoster::changesKeepTheOrderOfArrival() {
    ThreeRows rows;
    net::CRoster& roster = rows.roster;
    CRecordingView view;
    roster.SetView(&view);
    rows.state.g_textColour[0] = Rgb{1, 2, 3};
    QVERIFY(rows.Rename(0, "Carl"));
    QVERIFY(!rows.Rename(2, "Dora")); // yellow has no row
    QVERIFY(roster.RemoveSeat(3));
    QVERIFY(!roster.RemoveSeat(3));
    rows.state.g_playerName[2] = "Eva";
    roster.Add(2);
    QCOMPARE(view.calls, (QStringList{"replaced 1", "removed 0", "added 2"}));
    QCOMPARE(roster.Size(), 3);
    QCOMPARE(roster.At(0).name, std::string("Carl"));
    QCOMPARE(roster.At(0).seat, 0);
    QCOMPARE(roster.At(0).colour, (Rgb{1, 2, 3}));
    QCOMPARE(roster.At(1).name, std::string("Bert2"));
    QCOMPARE(roster.At(2).name, std::string("Eva"));
    roster.Clear();
    QCOMPARE(view.calls.back(), QString("cleared"));
    QCOMPARE(roster.Size(), 0);
}

void TestRoster::moderatorMarkBelongsToTheSeat() {
    ThreeRows rows;
    net::CRoster& roster = rows.roster;
    roster.SetModerator(1, true);
    QVERIFY(roster.IsModerator(1));
    QVERIFY(!roster.IsModerator(0));
    QVERIFY(rows.Rename(1, "Bert"));
    QVERIFY(roster.IsModerator(1)); // a rename keeps the mark of the seat
    QVERIFY(roster.RemoveSeat(1));
    QVERIFY(!roster.IsModerator(1));
}

QTEST_GUILESS_MAIN(TestRoster)
#include "tst_roster.moc"
