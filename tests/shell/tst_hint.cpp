// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Tipp" through the window: the master's move marked for the person to move, whatever level the
// computer plays, with nothing of the game changed and nothing sent; no hint where nobody here is to
// move, nor for a guest's colour on the server. "Computerstärke": every level ticked alone, played
// by the computer and remembered for the next start.
#include "../net/netpeers.h"
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "game/gamesetup.h"
#include "shell/boardkeys.h"
#include "shell/gamedlg.h"
#include "shell/packetroute.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <memory>

using namespace tavo;
using namespace tavo::test;
using Cells16 = std::array<int, 16>;
Q_DECLARE_METATYPE(Cells16)

namespace {

// Red with a 1: the gentle level takes the goal row's step (piece 2), the standard one the step to
// field 40 (piece 3), the strong one leaves 26 (piece 1), the master one 32 (piece 4).
const Cells16 kFourWays{26, 410, 39, 32, 0, 6, 21, 12, 0, 0, 0, 0, 330, 7, 0, 0};
// The same board turned one colour on, blue to move: the master again moves piece 4.
const Cells16 kFourWaysBlue{430, 17, 0, 0, 36, 110, 9, 2, 0, 16, 31, 22, 0, 0, 0, 0};
// Red with a 2: gentle piece 3, standard piece 1, strong piece 2, master piece 4.
const Cells16 kOtherFourWays{35, 29, 11, 16, 0, 0, 0, 5, 24, 220, 0, 26, 0, 34, 0, 0};

const QString kNoHint = "Einen Tipp gibt es nur, wenn an diesem Computer eine Figur zu ziehen ist.";

struct CEventCounter : IPacketPort {
    int sent = 0;
    void OnGameEvent(const GameEvent&) override { ++sent; }
    void SendShoutToClients(int, int) override { ++sent; }
    void SendShoutToServer(int) override { ++sent; }
};

} // namespace

class TestHint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hintMarksTheMastersMove_data();
    void hintMarksTheMastersMove();
    void noHintWhereNobodyHereMoves_data();
    void noHintWhereNobodyHereMoves();
    void onTheServerOnlyForTheHostsOwnColour();
    void levelMenuSetsTheComputersLevel_data();
    void levelMenuSetsTheComputersLevel();

private:
    // The colour's turn with its die thrown and `tries` throws made; only it may throw.
    void Put(const Cells16& pieces, int colour, int die, int tries = 1) {
        CGame& game = m_window->Game();
        for (int n = 0; n < 16; ++n)
            CGameSetup::Cells(game).SetPiece(n / 4, n % 4, pieces[static_cast<std::size_t>(n)]);
        for (int c = 0; c < 4; ++c)
            CGameSetup::Cells(game).SetDie(c, c == colour ? die : 0);
        GameState& s = CGameSetup::State(game);
        s.g_turn = {};
        s.g_turn[static_cast<std::size_t>(colour)] = true;
        s.g_firstThrowPending = false;
        s.g_tries = static_cast<std::uint16_t>(tries);
        m_window->Parts().RefreshStatus();
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    QString Status() const { return m_window->Parts().StatusLine()->text(); }
    QImage Board() const {
        const double s = m_window->Parts().BoardScaleNow();
        return m_window->ClientArea()->grab(QRectF(0, 0, 420 * s, 407 * s).toRect()).toImage();
    }
    // Where piece i of the colour is marked, in the area's pixels.
    QRect MarkOf(int colour, int piece) const {
        const double s = m_window->Parts().BoardScaleNow();
        const int field = m_window->Game().Cells().Piece(colour, piece);
        const int size = IsTrackField(field) ? kTrackImageSize : kSmallImageSize;
        const auto corner = g_fieldXY[field];
        return QRectF((corner->x - 4) * s, (corner->y - 4) * s, (size + 8) * s, (size + 8) * s)
            .toAlignedRect();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedUserInterface> m_ui;
    std::unique_ptr<CGameDlg> m_window;
};

void TestHint::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<CScriptedUserInterface>();
    m_window = std::make_unique<CGameDlg>(*m_ui, CSettings{}, m_dir->path());
    m_window->Game().SetDieSource(CRandomDie(20260323));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestHint::cleanup() {
    m_window.reset();
    m_ui.reset();
}

void TestHint::hintMarksTheMastersMove_data() {
    QTest::addColumn<Cells16>("pieces");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("die");
    QTest::addColumn<int>("level"); // the command of the level the computer plays
    QTest::addColumn<int>("piece");
    QTest::newRow("computer gentle") << kFourWays << int(kRed) << 1 << cmd::kStrengthEasy << 3;
    QTest::newRow("computer standard") << kFourWays << int(kRed) << 1 << cmd::kStrengthStandard << 3;
    QTest::newRow("computer strong") << kFourWays << int(kRed) << 1 << cmd::kStrengthStrong << 3;
    QTest::newRow("blue to move") << kFourWaysBlue << int(kBlue) << 1 << cmd::kStrengthStandard << 3;
    QTest::newRow("another board") << kOtherFourWays << int(kRed) << 2 << cmd::kStrengthStrong << 3;
}

// The hinted piece wears the chosen piece's frame, the line says which, Return moves it; the game,
// its die and the network see nothing of the hint itself.
void TestHint::hintMarksTheMastersMove() {
    QFETCH(Cells16, pieces);
    QFETCH(int, colour);
    QFETCH(int, die);
    QFETCH(int, level);
    QFETCH(int, piece);
    CEventCounter port;
    m_window->Parts().SetPacketPort(&port);
    m_window->Action(level)->trigger();
    Put(pieces, colour, die);
    QTRY_VERIFY(m_window->Action(cmd::kHint)->isEnabled());
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), -1);
    const GameSnapshot before = m_window->Game().Snapshot();
    const QImage unmarked = Board();

    Press(Qt::Key_F4);
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), piece);
    QVERIFY2(Status().startsWith(QString("Tipp: Figur %1 ziehen").arg(piece + 1)), qPrintable(Status()));
    QVERIFY(m_window->Game().Snapshot() == before);
    QCOMPARE(port.sent, 0);
    // The marks change around the hinted piece only.
    const QImage marked = Board();
    const QRect mark = MarkOf(colour, piece);
    int changed = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != unmarked.pixel(x, y)) {
                QVERIFY2(mark.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
                ++changed;
            }
    QVERIFY(changed > 20);
    // Asked again, the same answer.
    Press(Qt::Key_F4);
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), piece);
    QVERIFY(m_window->Game().Snapshot() == before);

    const int from = pieces[static_cast<std::size_t>(4 * colour + piece)];
    Press(Qt::Key_Return);
    QCOMPARE(m_window->Game().Cells().Piece(colour, piece), *Advance(colour, from, die));
    for (int i = 0; i < 4; ++i)
        if (i != piece)
            QCOMPARE(m_window->Game().Cells().Piece(colour, i),
                     pieces[static_cast<std::size_t>(4 * colour + i)]);
    // The mark went with the move, and the next turn has no hint of its own.
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), -1);
    QTRY_VERIFY(!m_window->Action(cmd::kHint)->isEnabled());
}

void TestHint::noHintWhereNobodyHereMoves_data() {
    QTest::addColumn<int>("setup");
    QTest::newRow("the opening") << 0;
    QTest::newRow("the computer's turn") << 1;
    QTest::newRow("the die not yet thrown") << 2;
    QTest::newRow("the six already used") << 3;
    QTest::newRow("no piece can move") << 4;
}

// The entry is grey and its key does nothing; should the command come all the same, it says why and
// marks nothing.
void TestHint::noHintWhereNobodyHereMoves() {
    QFETCH(int, setup);
    switch (setup) {
    case 1:
        m_window->Game().SetComputer(kRed, true);
        Put(kFourWays, kRed, 1);
        m_window->Parts().StopComputerTimer();
        break;
    case 2:
        Put(kFourWays, kRed, 0, 0);
        break;
    case 3:
        Put(kFourWays, kRed, 6, 0);
        break;
    case 4:
        Put({0, 0, 0, 0, 0, 6, 21, 19, 0, 0, 0, 0, 330, 7, 0, 0}, kRed, 3);
        break;
    default:
        break;
    }
    QApplication::processEvents();
    QVERIFY(!m_window->Action(cmd::kHint)->isEnabled());
    const GameSnapshot before = m_window->Game().Snapshot();
    Press(Qt::Key_F4);
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), -1);
    QVERIFY(!Status().startsWith("Tipp"));
    m_window->OnCommand(cmd::kHint);
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), -1);
    QVERIFY2(Status().startsWith(kNoHint), qPrintable(Status()));
    QVERIFY(m_window->Game().Snapshot() == before);
}

// A guest plays over loopback. The host's own green gets a hint; the guest's turn, played there, none,
// although its die and pieces stand on the server's board.
void TestHint::onTheServerOnlyForTheHostsOwnColour() {
    CFakeLookup lookup;
    m_window->Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(m_window->Parts().OpenServer(options));
    CCopy guest;
    guest.client = std::make_unique<net::CGameClient>(guest.game, guest, guest.roster);
    guest.client->ConnectTo(QHostAddress::LocalHost, m_window->Server()->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, 10000);
    const auto& plays = m_window->Game().State().g_remotePlays;
    QTRY_VERIFY_WITH_TIMEOUT(std::count(plays.begin(), plays.end(), true) == 1, 10000);
    const int own = static_cast<int>(std::find(plays.begin(), plays.end(), true) - plays.begin());
    // The computer plays the other seats on the server, quickly.
    CGameSetup::State(m_window->Game()).g_computerSpeedMs = 1;

    std::deque<int> dice{6, 4};
    m_window->Game().SetDieSource([&dice] {
        const int d = dice.empty() ? 1 : dice.front();
        if (!dice.empty())
            dice.pop_front();
        return d;
    });
    m_window->Server()->StartGameWith(kGreen);
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_onlineGame, 10000);
    // A six out of the house, a four for the piece on the start field.
    Press(Qt::Key_Space);
    QTRY_COMPARE(m_window->Game().Cells().Piece(kGreen, 0), 31);
    QVERIFY(!m_window->Action(cmd::kHint)->isEnabled());
    Press(Qt::Key_Space);
    QTRY_VERIFY(m_window->Action(cmd::kHint)->isEnabled());
    CEventCounter port;
    m_window->Parts().SetPacketPort(&port);
    Press(Qt::Key_F4);
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), 0);
    QCOMPARE(port.sent, 0);
    m_window->Parts().SetPacketPort(nullptr);
    Press(Qt::Key_Return);
    QCOMPARE(m_window->Game().Cells().Piece(kGreen, 0), 35);
    QTRY_COMPARE_WITH_TIMEOUT(guest.game.Cells().Piece(kGreen, 0), 35, 10000);

    // The guest's turn: a six out of the house, a six that must move the piece on the start.
    QTRY_VERIFY_WITH_TIMEOUT(guest.game.State().g_turn[static_cast<std::size_t>(own)], 10000);
    guest.game.SetDieSource([] { return 6; });
    QVERIFY(guest.game.OnDice(own));
    QVERIFY(guest.game.OnDice(own));
    const int start = StartField(own);
    QCOMPARE(guest.game.Cells().Piece(own, 0), start);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_window->Game().Cells().Die(own) == 6 && m_window->Game().Cells().Piece(own, 0) == start, 10000);
    QTRY_VERIFY(!m_window->Action(cmd::kHint)->isEnabled());
    const CCellStore cells = m_window->Game().Cells();
    m_window->OnCommand(cmd::kHint);
    QCOMPARE(m_window->Parts().BoardKeys().Selected(), -1);
    QVERIFY2(Status().startsWith(kNoHint), qPrintable(Status()));
    QVERIFY(m_window->Game().Cells() == cells);
}

void TestHint::levelMenuSetsTheComputersLevel_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("piece"); // what red then moves on the board with four different answers
    QTest::newRow("Einfach") << cmd::kStrengthEasy << int(Strength::kEasy) << 1;
    QTest::newRow("Standard") << cmd::kStrengthStandard << int(Strength::kStandard) << 2;
    QTest::newRow("Stark") << cmd::kStrengthStrong << int(Strength::kStrong) << 0;
    QTest::newRow("Meister") << cmd::kStrengthMaster << int(Strength::kMaster) << 3;
}

void TestHint::levelMenuSetsTheComputersLevel() {
    QFETCH(int, command);
    QFETCH(int, level);
    QFETCH(int, piece);
    const std::array<int, 4> commands{cmd::kStrengthEasy, cmd::kStrengthStandard, cmd::kStrengthStrong,
                                      cmd::kStrengthMaster};
    QVERIFY(m_window->Action(cmd::kStrengthStandard)->isChecked());
    // From another level, so that each row changes it.
    m_window->Action(command == cmd::kStrengthMaster ? cmd::kStrengthEasy : cmd::kStrengthMaster)->trigger();
    m_window->Action(command)->trigger();
    for (int id : commands)
        QCOMPARE(m_window->Action(id)->isChecked(), id == command);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(m_window->Game().ComputerStrength(c), Strength(level));

    m_window->Game().SetComputer(kRed, true);
    Put(kFourWays, kRed, 1);
    m_window->Parts().StopComputerTimer();
    QVERIFY(m_window->Game().ComputerMoveRed());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m_window->Game().Cells().Piece(kRed, i),
                 i == piece ? *Advance(kRed, kFourWays[static_cast<std::size_t>(i)], 1)
                            : kFourWays[static_cast<std::size_t>(i)]);

    // Remembered in tavo.ini: the next start plays at the level and ticks it.
    CScriptedUserInterface ui;
    CGameDlg next(ui, CSettings{}, m_dir->path());
    for (int id : commands)
        QCOMPARE(next.Action(id)->isChecked(), id == command);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(next.Game().ComputerStrength(c), Strength(level));
}

QTEST_MAIN(TestHint)
#include "tst_hint.moc"
