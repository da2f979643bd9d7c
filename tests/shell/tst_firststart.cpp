// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The first start and the ones after it: computer opponents one click away, the player's choices and
// the window's size remembered in tavo.ini, a window sized to its screen, the empty boxes saying
// what they are for, the status line whole at the window's smallest.
#include "../net/netpeers.h"
#include "../support/scripteduserinterface.h"
#include "../support/whenmodal.h"
#include "common/commandids.h"
#include "game/imageids.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/placeholderlist.h"
#include "shell/playerlist.h"
#include "shell/playersettings.h"
#include "shell/statsdialog.h"
#include "shell/welcomepanel.h"
#include "shell/windowparts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavo;
using namespace tavo::test;

class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void computerOpponentsInOneClick();
    void welcomeMakesRoomForTheChat();
    void choicesAreRememberedBetweenStarts();
    void aNetworkGameChangesNoChoice();
    void aDamagedSettingsFileGivesTheDefaults();
    void startSizeFitsTheScreen_data();
    void startSizeFitsTheScreen();
    void theLastSizeComesBack();
    void emptyBoxesSayWhatTheyAreFor();
    void statusLineWholeAtTheSmallestWindow();

private:
    std::unique_ptr<CGameDlg> Open(CScriptedUserInterface& ui) {
        auto window = std::make_unique<CGameDlg>(ui, CSettings{}, m_dir->path());
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return window;
    }
    void Leave(std::unique_ptr<CGameDlg>& window, CScriptedUserInterface& ui) {
        ui.answers.push_back(MsgAnswer::Yes);
        window->close();
        window.reset();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedUserInterface> m_ui;
    std::unique_ptr<CGameDlg> m_window;
};

void TestFirstStart::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<CScriptedUserInterface>();
    m_window = Open(*m_ui);
}

void TestFirstStart::cleanup() {
    m_window.reset();
    m_ui.reset();
}

// By default one person plays all four colours; the first screen says so and changes it in one click.
void TestFirstStart::computerOpponentsInOneClick() {
    CWelcomePanel* welcome = m_window->Parts().WelcomePanel();
    QVERIFY(welcome->isVisible());
    QCOMPARE(welcome->PlayersText(),
             QString("Es spielen: Rot: Mensch, Blau: Mensch, Gelb: Mensch, Grün: Mensch"));
    QTest::mouseClick(welcome->AgainstComputerButton(), Qt::LeftButton);
    QCOMPARE(m_window->Game().State().g_computer, (std::array<bool, 4>{false, true, true, true}));
    for (int c = 1; c < 4; ++c)
        QCOMPARE(m_window->DieFace(c), ico::kComputerIdle);
    QCOMPARE(m_window->DieFace(kRed), ico::kPersonIdle);
    QTRY_COMPARE(welcome->PlayersText(),
                 QString("Es spielen: Rot: Mensch, Blau: Computer, Gelb: Computer, Grün: Computer"));
    QCOMPARE(m_window->Parts().PlayerSettings().LoadChoices().computer,
             (std::array<bool, 4>{false, true, true, true}));
    // The other button is "Spieler/Statistik...".
    WhenModal<CStatsDlg>([](CStatsDlg* dialog) { dialog->reject(); });
    QTest::mouseClick(welcome->PlayersButton(), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFirstStart::welcomeMakesRoomForTheChat() {
    CWelcomePanel* welcome = m_window->Parts().WelcomePanel();
    QCOMPARE(welcome->geometry(), m_window->ChatView()->geometry());
    CFakeLookup lookup;
    m_window->Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(m_window->Parts().OpenServer(options));
    QTRY_VERIFY(!welcome->isVisible());
    m_window->Parts().Admin().Close();
    QTRY_VERIFY(welcome->isVisible());
    // A line in the chat is worth more than the welcome.
    m_window->ChatView()->AppendLine("Hallo", Qt::black, true);
    QTRY_VERIFY(!welcome->isVisible());
    m_window->OnCommand(cmd::kClearChat);
    QTRY_VERIFY(welcome->isVisible());
    // Hiding the panel of the console hides it too.
    m_window->OnCommand(cmd::kConsole);
    QTRY_VERIFY(!welcome->isVisible());
}

void TestFirstStart::choicesAreRememberedBetweenStarts() {
    WhenModal<CStatsDlg>([](CStatsDlg* dialog) {
        for (int c : {kBlue, kGreen})
            QTest::mouseClick(dialog->findChild<QCheckBox*>(QString::number(CStatsDlg::kFirstCheckbox + c)),
                              Qt::LeftButton);
        auto* speed = dialog->findChild<QLineEdit*>(QString::number(CStatsDlg::kSpeedField));
        speed->setText("250");
        dialog->accept();
    });
    m_window->OnCommand(cmd::kPlayerStats);
    m_window->OnCommand(cmd::kStrengthStrong);
    Leave(m_window, *m_ui);

    CScriptedUserInterface ui;
    auto next = Open(ui);
    const GameState& s = next->Game().State();
    QCOMPARE(s.g_computer, (std::array<bool, 4>{false, true, false, true}));
    QCOMPARE(s.g_computerSpeedMs, 250u);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(next->Game().ComputerStrength(c), Strength::kStrong);
    QVERIFY(next->Action(cmd::kStrengthStrong)->isChecked());
    QVERIFY(!next->Action(cmd::kStrengthStandard)->isChecked());
    QCOMPARE(next->DieFace(kBlue), ico::kComputerIdle);
    QCOMPARE(next->DieFace(kYellow), ico::kPersonIdle);
    QCOMPARE(next->Parts().ComputerTimer().Interval(), 250);
    // Kept beside tavo.dat and bg.bmp, which keep their meaning.
    QVERIFY(QFile::exists(m_dir->filePath("tavo.ini")));
    QVERIFY(!QFile::exists(m_dir->filePath("tavo.dat")));
}

void TestFirstStart::aNetworkGameChangesNoChoice() {
    CFakeLookup lookup;
    m_window->Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(m_window->Parts().OpenServer(options));
    m_window->Server()->StartGameWith(kGreen);
    WhenModal<CStatsDlg>([](CStatsDlg* dialog) {
        dialog->findChild<QLineEdit*>(QString::number(CStatsDlg::kSpeedField))->setText("700");
        dialog->accept();
    });
    m_window->OnCommand(cmd::kPlayerStats);
    QCOMPARE(m_window->Game().State().g_computerSpeedMs, 700u);
    QCOMPARE(m_window->Parts().PlayerSettings().LoadChoices(), CPlayerSettings::Choices{});
}

void TestFirstStart::aDamagedSettingsFileGivesTheDefaults() {
    m_window.reset();
    QFile file(m_dir->filePath("tavo.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "[player]\ncomputer=blau gruen\nspeed_ms=0\nstrength=unbesiegbar\n[window]\nwidth=-5\nheight=x\n");
    file.close();
    CScriptedUserInterface ui;
    auto next = Open(ui);
    QCOMPARE(next->Game().State().g_computer, (std::array<bool, 4>{}));
    QCOMPARE(next->Game().State().g_computerSpeedMs, 1000u);
    QCOMPARE(next->Game().ComputerStrength(kRed), Strength::kStandard);
    QVERIFY(!next->Parts().PlayerSettings().WindowSize());
    QVERIFY(ui.boxes.empty());
}

void TestFirstStart::startSizeFitsTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("outer");
    // The board grows by its own size per step of scale, the panel keeps its width.
    QTest::newRow("a small screen keeps the start size") << QSize(1024, 500) << QSize(850, 470);
    QTest::newRow("1280 x 800") << QSize(1280, 800) << QSize(1092, 720);
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QSize(1064, 691);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1336, 972);
    QTest::newRow("1280 x 1024, the width holds it") << QSize(1280, 1024) << QSize(1229, 861);
    QTest::newRow("a narrow portrait screen") << QSize(900, 1600) << QSize(864, 484);
}

void TestFirstStart::startSizeFitsTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QSize, outer);
    const QSize fit = CWindowParts::ScreenFitSize(screen);
    QCOMPARE(fit, outer);
    QVERIFY(fit.width() <= screen.width() || fit.width() == 850);
    QVERIFY(fit.height() <= screen.height() || fit.height() == 470);
    // The board fills the window's height as it does at the start size.
    const double scale = 1 + (fit.height() - 470) / 440.0;
    QVERIFY(std::abs(fit.width() - (850 + 426 * (scale - 1))) < 1);
}

void TestFirstStart::theLastSizeComesBack() {
    // Without a remembered size the program's start fits the window to the screen (1280 x 1024 here).
    m_window->Parts().ChooseStartSize();
    const QSize fitted =
        CWindowParts::ScreenFitSize(QGuiApplication::primaryScreen()->availableGeometry().size());
    QCOMPARE(m_window->Parts().OuterSize(), fitted);
    QVERIFY(m_window->Parts().BoardScaleNow() > 1.5);
    m_window->Parts().ResizeOuter(1000, 620);
    Leave(m_window, *m_ui);
    CScriptedUserInterface ui;
    auto next = Open(ui);
    // A window made by the parts alone keeps the start size; the program's start takes the last one.
    QCOMPARE(next->Parts().OuterSize(), QSize(850, 470));
    next->Parts().ChooseStartSize();
    QCOMPARE(next->Parts().OuterSize(), QSize(1000, 620));
    QVERIFY(!next->Parts().StartsMaximized());
}

void TestFirstStart::emptyBoxesSayWhatTheyAreFor() {
    auto* console = qobject_cast<CPlaceholderList*>(m_window->Console());
    QVERIFY(console);
    QVERIFY(console->Placeholder().startsWith("Netzwerkkonsole"));
    QVERIFY(m_window->PlayerList()->Placeholder().startsWith("Spielerliste"));
    QVERIFY(m_window->ChatInput()->placeholderText().startsWith("Chatzeile"));
    // Drawn while empty, gone with the first line.
    const QImage empty = console->viewport()->grab().toImage();
    console->addItem("STATUS: SERVER -> MODUS: [privat]");
    const QImage filled = console->viewport()->grab().toImage();
    QVERIFY(empty != filled);
    console->clear();
    QCOMPARE(console->viewport()->grab().toImage(), empty);
}

// The status line stood below the window's smallest size and could not be read there at all.
void TestFirstStart::statusLineWholeAtTheSmallestWindow() {
    m_window->Parts().ResizeOuter(1, 1);
    QTRY_COMPARE(m_window->size(), m_window->minimumSize());
    QLabel* status = m_window->Parts().StatusLine();
    // The longest line a key gives: a note and the instruction.
    m_window->Game().SetDieSource([] { return 6; });
    m_window->ClientArea()->setFocus();
    for (int key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_Space})
        m_window->Parts().BoardKey(key);
    QVERIFY2(status->text().startsWith("Zuerst eine Figur ziehen"), qPrintable(status->text()));
    QVERIFY(status->isVisible());
    const QRect area = m_window->ClientArea()->rect();
    QVERIFY(area.contains(status->geometry()));
    QVERIFY2(
        status->heightForWidth(status->width()) <= status->height(),
        qPrintable(QString("%1 > %2").arg(status->heightForWidth(status->width())).arg(status->height())));
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
