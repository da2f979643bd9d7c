// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A board that grows with the window: how much it grows, clicks on the grown fields, the panel beside
// it, and where the window opens on screens of any size.
#include "../support/scripteduserinterface.h"
#include "game/board.h"
#include "game/gamesetup.h"
#include "shell/boardpainter.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tavo;
using namespace tavo::test;

// Checks how the board follows the window's size, first through BoardScale alone and then on a
// real CGameDlg. Each test and each data row gets a fresh window from init. The click test grows
// that window with ScaleTo, sets up one position per field and clicks where the scaled field
// should be; the placement test hands the window made-up screen rectangles and compares its frame.
class TestBoardScale : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scale_data();
    void scale();
    void clicksHitTheScaledFields_data();
    void clicksHitTheScaledFields();
    void placement_data();
    void placement();

private:
    // Grows the window until the board has the scale.
    void ScaleTo(double s) {
        // The menu bar takes its height from the window, so it is added to what the board needs.
        const int menu = m_window->menuBar()->height();
        // Rounded up, because a window a fraction of a pixel too small would give a scale just
        // below s.
        m_window->resize(static_cast<int>(std::ceil(kPanelKeeps + kBoardWidth * s)),
                         static_cast<int>(std::ceil(kBoardHeight * s)) + menu);
        QTRY_COMPARE(m_window->Parts().BoardScaleNow(), s);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedUserInterface> m_ui;
    std::unique_ptr<CGameDlg> m_window;
};

void TestBoardScale::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<CScriptedUserInterface>();
    m_window = std::make_unique<CGameDlg>(*m_ui, CSettings{}, m_dir->path());
    m_window->show();
    // Sizes and clicks mean little before the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBoardScale::cleanup() {
    // The window was built on *m_ui, so it has to go first.
    m_window.reset();
    m_ui.reset();
}

void TestBoardScale::scale_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<double>("expected");
    QTest::newRow("start size") << QSize(850, 447) << true << 1.0;
    // Less room than the board needs does not shrink it: the scale stops at 1.
    QTest::newRow("smaller than the board") << QSize(420, 405) << true << 1.0;
    QTest::newRow("taller only: the width holds it") << QSize(850, 900) << true << 1.0;
    QTest::newRow("wider only: the height holds it") << QSize(1800, 440) << true << 1.0;
    // Of 1063 pixels the panel keeps 424, which leaves 639 = 1.5 * 426. The height would allow 900
    // / 440, about 2.05; the smaller value wins.
    QTest::newRow("both, the width decides") << QSize(424 + 639, 900) << true << 1.5;
    QTest::newRow("both, the height decides") << QSize(1800, 880) << true << 2.0;
    // Without the panel nothing is taken off the width: 852 / 426 = 2, and 880 / 440 = 2 as well.
    QTest::newRow("board only") << QSize(852, 880) << false << 2.0;
}

void TestBoardScale::scale() {
    QFETCH(QSize, area);
    QFETCH(bool, panel);
    QFETCH(double, expected);
    QCOMPARE(BoardScale(area, panel), expected);
}

// Every field that a click can move from, with a piece on it that the die moves by one.
void TestBoardScale::clicksHitTheScaledFields_data() {
    QTest::addColumn<double>("s");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void TestBoardScale::clicksHitTheScaledFields() {
    QFETCH(double, s);
    ScaleTo(s);
    QWidget* area = m_window->ClientArea();
    // The die buttons and the panel follow the board.
    QCOMPARE(m_window->DieButton(kRed)->geometry().topLeft(), QPointF(100 * s, 282 * s).toPoint());
    QVERIFY(m_window->ChatInput()->x() >= static_cast<int>(kBoardWidth * s));

    std::vector<std::pair<int, int>> fields; // colour, field
    for (int n = 1; n <= kTrackFields; ++n)
        fields.emplace_back(kRed, n);
    // Stops at the third goal field, since a piece on the fourth could not move on by one.
    for (int c = 0; c < kColours; ++c)
        for (int k = 1; k <= 3; ++k)
            fields.emplace_back(c, GoalField(c, k));
    CGame& game = m_window->Game();
    for (const auto& [c, field] : fields) {
        // Each round starts from an empty board with the opening throw over, only colour c to move
        // and a die of 1, so one piece has one possible move and earlier rounds leave no trace.
        CGameSetup::Cells(game).Clear();
        GameState& state = CGameSetup::State(game);
        state.g_firstThrowPending = false;
        state.g_turn.fill(false);
        state.g_turn[c] = true;
        state.g_tries = 1;
        CGameSetup::Cells(game).SetPiece(c, 0, field);
        CGameSetup::Cells(game).SetDie(c, 1);
        const auto corner = g_fieldXY[field];
        // Half the image is added before scaling, because the image grows too: at scale 2 a corner
        // at 100 gives 200 plus the whole image size.
        const QPointF centre((corner->x + kTrackImageSize / 2.0) * s,
                             (corner->y + kTrackImageSize / 2.0) * s);
        QTest::mouseClick(area, Qt::LeftButton, {}, centre.toPoint());
        QVERIFY2(game.Cells().Piece(c, 0) == *Advance(c, field, 1), qPrintable(QString::number(field)));
    }
}

void TestBoardScale::placement_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("expected"); // the frame; an even-sized QRect centres left and up
    // The centre of 1280 by 1024 is (639, 511); half the frame and the shift of 100 give x = 114
    // and y = 276.
    QTest::newRow("a common screen: centred, 100 to the left")
        << QRect(0, 0, 1280, 1024) << QRect(639 - 425 - 100, 511 - 235, 850, 470);
    QTest::newRow("narrower than the window") << QRect(0, 0, 640, 512) << QRect(0, 20, 640, 470);
    // Centring and the shift would put the left edge before 1280, on the neighbouring screen, so
    // it is held at 1280.
    QTest::newRow("a second screen to the right") << QRect(1280, 0, 800, 600) << QRect(1280, 64, 800, 470);
    // The height is cut to 450, and x would be 511 - 425 - 100 = -14, so it is held at 0.
    QTest::newRow("lower than the window") << QRect(0, 30, 1024, 450) << QRect(0, 30, 850, 450);
}

void TestBoardScale::placement() {
    QFETCH(QRect, screen);
    QFETCH(QRect, expected);
    m_window->Parts().PlaceWithin(screen);
    const QRect frame = m_window->frameGeometry();
    // Comes before the exact comparison so that a frame off the screen is reported with its
    // numbers.
    QVERIFY2(
        screen.contains(frame),
        qPrintable(
            QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QCOMPARE(frame, expected);
}

QTEST_MAIN(TestBoardScale)
#include "tst_boardscale.moc"
