// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window repaints piece by piece (a field, a die face, the status line, gathered into one
// frame) must add up to the window painted afresh: no stale field, face or letter stays on screen.
#include "../support/scripteduserinterface.h"
#include "game/die.h"
#include "game/gamesetup.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QBackingStore>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <qpa/qplatformbackingstore.h>

#include <algorithm>
#include <array>

using namespace tavo;

class TestPaint : public QObject {
    Q_OBJECT
private slots:
    void screenAddsUpToAFreshPaint_data();
    void screenAddsUpToAFreshPaint();
    void anUpdateRightAfterAPaintIsNotLost();
    void aRepaintRightAfterAPaintIsImmediate();
};

namespace {

// What the screen holds of the window, and the window painted anew, in one format.
QImage OnScreen(CGameDlg& window) {
    // The offscreen screen grabs a window at its size in points: at a higher pixel ratio the window's
    // own pixels are read from its backing store.
    if (window.devicePixelRatio() > 1) {
        QImage pixels = window.backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32);
        pixels.setDevicePixelRatio(window.devicePixelRatio());
        return pixels;
    }
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
QImage Fresh(CGameDlg& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::array<int, 16> Pieces(CGame& game) {
    std::array<int, 16> pieces{};
    for (int n = 0; n < 16; ++n)
        pieces[static_cast<std::size_t>(n)] = game.Cells().Piece(n / 4, n % 4);
    return pieces;
}

bool AllFinished(CGame& game) {
    const auto& finished = game.State().g_finished;
    return std::all_of(finished.begin(), finished.end(), [](bool f) { return f; });
}

} // namespace

void TestPaint::screenAddsUpToAFreshPaint_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("every");
    QTest::newRow("seed 1, every 7th change") << quint64(1) << 7;
    QTest::newRow("seed 2, every 3rd change") << quint64(2) << 3;
    QTest::newRow("seed 3, every change") << quint64(3) << 1;
}

// A whole computer game played move by move, moves far quicker than frames; wherever it stands, the
// screen comes to what a fresh paint shows.
void TestPaint::screenAddsUpToAFreshPaint() {
    QFETCH(quint64, seed);
    QFETCH(int, every);
    QTemporaryDir dir;
    test::CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(OnScreen(window), Fresh(window), 20000);

    CGame& game = window.Game();
    CGameSetup::State(game).g_computer.fill(true);
    game.SetDieSource(CRandomDie(seed));
    game.ResetGame();
    window.DieButton(kRed)->click();
    window.Parts().StopComputerTimer();
    int changes = 0;
    int looked = 0;
    auto board = Pieces(game);
    for (int tick = 0; tick < 20000 && !AllFinished(game) && looked < 40; ++tick) {
        game.OnComputerTimer();
        window.Parts().StopComputerTimer();
        if (Pieces(game) == board)
            continue;
        board = Pieces(game);
        if (++changes % every != 0)
            continue;
        ++looked;
        QTRY_COMPARE_WITH_TIMEOUT(OnScreen(window), Fresh(window), 20000);
    }
    QVERIFY(looked > 0);
}

// The window held back a repaint because it had just painted: the change still reaches the screen,
// without anything else asking for a paint.
void TestPaint::anUpdateRightAfterAPaintIsNotLost() {
    QTemporaryDir dir;
    test::CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(OnScreen(window), Fresh(window), 20000);
    const QImage before = OnScreen(window);
    window.ClientArea()->update();
    QApplication::processEvents(); // painted now, the next update falls within the frame
    window.DieButton(kBlue)->setText(QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(OnScreen(window), Fresh(window), 20000);
    QVERIFY(OnScreen(window) != before);
}

namespace {
class CPaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

// repaint() still paints at once, as code about to wait asks of it, however soon after a frame.
void TestPaint::aRepaintRightAfterAPaintIsImmediate() {
    QTemporaryDir dir;
    test::CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(OnScreen(window), Fresh(window), 20000);
    CPaintCount count;
    window.ClientArea()->installEventFilter(&count);
    window.ClientArea()->update();
    // Straight after the paint, well within its frame.
    QDeadlineTimer deadline(20000);
    while (count.paints == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QVERIFY(count.paints > 0);
    const int before = count.paints;
    window.ClientArea()->repaint();
    QCOMPARE(count.paints, before + 1);
}

QTEST_MAIN(TestPaint)
#include "tst_paint.moc"
