// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: menu and keys, die buttons and board clicks, layout, console, background, stats,
// shouts and leaving.
#include "../game/recorder.h"
#include "../net/netpeers.h"
#include "../support/scripteduserinterface.h"
#include "../support/whenmodal.h"
#include "common/commandids.h"
#include "game/gamesetup.h"
#include "resources/resourceids.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/shouts.h"
#include "shell/statsdialog.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

using namespace tavo;
using namespace tavo::test;

namespace {

// The window's port: what its game caused, and its shouts.
struct CPortRecorder : CRecorder, IPacketPort {
    // The window talks to an IPacketPort, while the log is kept by CRecorder. Each override hands
    // the call on with the base's name in front; without it the function would call itself
    // endlessly.
    void OnGameEvent(const GameEvent& event) override { CRecorder::OnGameEvent(event); }
    void SendShoutToClients(int colour, int shout) override { CRecorder::SendShoutToClients(colour, shout); }
    void SendShoutToServer(int shout) override { CRecorder::SendShoutToServer(shout); }
};

// Each entry as "path/text<TAB>key", with " (grey)" and " (ticked)"; separators as "path/-".
QStringList DumpMenu(const QList<QAction*>& actions, const QString& path) {
    // Works through submenus by calling itself with the path so far. At the top the path is empty,
    // so "Spiel" stands alone; its entry "Neu" then becomes "Spiel/Neu", followed by a tab and its
    // key. A submenu gets no line of its own, just those of its entries.
    QStringList lines;
    for (QAction* action : actions) {
        // The menu bar's mnemonic marks are no part of the shown text.
        const QString text = QString(action->text()).remove('&');
        const QString at = path.isEmpty() ? text : path + '/' + text;
        // Separators are tested first, because they have no text or submenu and would otherwise
        // come out as an entry without a name.
        if (action->isSeparator()) {
            lines << path + "/-";
        } else if (action->menu()) {
            lines << DumpMenu(action->menu()->actions(), at);
        } else {
            QString line = at;
            // The native form is the one the user sees, and Qt translates it: "Strg+Z" instead of
            // "Ctrl+Z". The expected list depends on the translator installed in initTestCase().
            if (!action->shortcut().isEmpty())
                line += '\t' + action->shortcut().toString(QKeySequence::NativeText);
            // The marks are added in a fixed order, grey before ticked, and the expected lines
            // must keep to it.
            if (!action->isEnabled())
                line += " (grey)";
            if (action->isChecked())
                line += " (ticked)";
            lines << line;
        }
    }
    return lines;
}

} // namespace

// init() gives each test and each data row a new window with its own start directory, scripted
// answers and recording port, so a test can change the game state freely. Game situations are
// mostly set directly through CGameSetup; the keys, clicks and commands then act on them, and the
// tests read the outcome from the window, the recorded boxes and sounds, and the port's log.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuAndKeys();
    void hiddenKeysWorkButAreNotShown();
    void dieButtonThrowsAndClickMoves();
    void computerPlaysOnTimer();
    void computerTimerAwakeOnlyWhenATickActs_data();
    void computerTimerAwakeOnlyWhenATickActs();
    void computerTimerWakesInStepForTheComputersTurn();
    void dieFacesShown_data();
    void dieFacesShown();
    void layout_data();
    void layout();
    void consoleToggle();
    void clearChat();
    void backgroundChoiceCopyAndReload();
    void backgroundInRootStartDir();
    void newGameAsks();
    void statsSpeedValidation_data();
    void statsSpeedValidation();
    void statsEffects();
    void statsOnlineGreenBreak();
    void shoutRoles();
    void heldShoutKeyShoutsOnce();
    void shoutKeysWinOverTheChatInput_data();
    void shoutKeysWinOverTheChatInput();
    void shoutMissingFileAndSoundsOff();
    void leavingAsks_data();
    void leavingAsks();
    void enterNeverCloses();
    void serverCommandsFromTheMenu();
    void computerStrengthFromTheMenu();
    void privateModeBoxOnlyForTheUsersChoice();

private:
    // The order of the members matters: they are destroyed from the last to the first, so the
    // window goes before the port, the user interface and the directory it works with.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedUserInterface> m_ui;
    std::unique_ptr<CPortRecorder> m_port;
    std::unique_ptr<CGameDlg> m_window;
};

// Runs once before the tests; if the check fails, QtTest runs none of them. It loads Qt's own
// German texts, which turn "Ctrl" into "Strg" in the shown keys. The application object owns the
// translator, so it stays installed for the whole run.
void TestMainWindow::initTestCase() {
    auto* translator = new QTranslator(qApp);
    QVERIFY(translator->load(QLocale(QLocale::German), "qtbase", "_",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    qApp->installTranslator(translator);
}

// The settings are built in memory and no file is read, so the tests don't depend on the machine.
// The two pages set here turn up again in the output of "/help" and in the sound download.
void TestMainWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<CScriptedUserInterface>();
    m_port = std::make_unique<CPortRecorder>();
    CSettings settings;
    settings.Set(setting::kHomePage, "https://tavo.example/");
    settings.Set(setting::kSoundDownloadPage, "https://tavo.example/sounds.zip");
    m_window = std::make_unique<CGameDlg>(*m_ui, settings, m_dir->path());
    // The recorder takes the place of the network before the window is shown, so what the game
    // sends is logged from the start.
    m_window->Parts().SetPacketPort(m_port.get());
    m_window->show();
    // Mouse clicks and grabbed pictures need a window that is really on the screen, so init()
    // waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window holds a reference to the user interface, so it must go first. Port and directory stay
// until the next init() replaces them, and by then no window uses them any more.
void TestMainWindow::cleanup() {
    m_window.reset();
    m_ui.reset();
}

// Compares the whole menu tree as it stands right after the start: no server, no connection and no
// move to take back. Adding, renaming or moving an entry, or changing its key, means changing this
// list with it.
void TestMainWindow::menuAndKeys() {
    const QStringList expected{
        "Spiel/Neu\tAlt+N",
        "Spiel/Zug zurücknehmen\tStrg+Z (grey)",
        "Spiel/Tipp\tF4 (grey)",
        "Spiel/-",
        "Spiel/Spiel speichern...\tF2",
        "Spiel/Spiel laden...\tF3",
        "Spiel/-",
        "Spiel/Beenden\tAlt+X",
        "Einstellungen/Spieler/Statistik...\tAlt+S",
        "Einstellungen/Computerstärke/Einfach",
        "Einstellungen/Computerstärke/Standard (ticked)",
        "Einstellungen/Computerstärke/Stark",
        "Einstellungen/Computerstärke/Meister",
        "Einstellungen/Hintergrundbild...\tAlt+H",
        "Einstellungen/Sprache/Wie der Desktop (ticked)",
        "Einstellungen/Sprache/Deutsch",
        "Einstellungen/Sprache/English",
        "Einstellungen/Online-Dienst...",
        "Einstellungen/-",
        "Einstellungen/Netzwerkkonsole\tAlt+K (ticked)",
        "Netzwerk/Server öffnen [privat]\tAlt+O",
        "Netzwerk/Server öffnen [öffentlich]\tAlt+P",
        "Netzwerk/Server schließen\tAlt+Q (grey)",
        "Netzwerk/Serverbefehle/Nickname ändern (grey)",
        "Netzwerk/Serverbefehle/-",
        "Netzwerk/Serverbefehle/Spiel starten mit/Rot\tStrg+1 (grey)",
        "Netzwerk/Serverbefehle/Spiel starten mit/Blau\tStrg+2 (grey)",
        "Netzwerk/Serverbefehle/Spiel starten mit/Gelb\tStrg+3 (grey)",
        "Netzwerk/Serverbefehle/Spiel starten mit/Grün\tStrg+4 (grey)",
        "Netzwerk/Serverbefehle/Spielen erlauben/Rot\tF5 (grey) (ticked)",
        "Netzwerk/Serverbefehle/Spielen erlauben/Blau\tF6 (grey) (ticked)",
        "Netzwerk/Serverbefehle/Spielen erlauben/Gelb\tF7 (grey) (ticked)",
        "Netzwerk/Serverbefehle/Client kicken/Rot\tF9 (grey)",
        "Netzwerk/Serverbefehle/Client kicken/Blau\tF10 (grey)",
        "Netzwerk/Serverbefehle/Client kicken/Gelb\tF11 (grey)",
        "Netzwerk/Serverbefehle/-",
        "Netzwerk/Serverbefehle/Spiel absperren/Für alle Spieler\tAlt+B (grey)",
        "Netzwerk/Serverbefehle/Spiel absperren/Für anonyme Spieler\tAlt+Y (grey)",
        "Netzwerk/Serverbefehle/-",
        "Netzwerk/Serverbefehle/Client-Adressen\tAlt+W (grey)",
        "Netzwerk/-",
        "Netzwerk/Verbinden mit Server...\tAlt+V",
        "Netzwerk/Verbindung trennen\tAlt+D (grey)",
        "Netzwerk/Clientbefehle/Nickname ändern (grey)",
        "Netzwerk/-",
        "Netzwerk/Chatfenster löschen\tAlt+C",
        "Sounds/Freude/*Höhö*\tStrg+Q",
        "Sounds/Freude/*Yehaw*\tStrg+Y",
        "Sounds/Freude/*Woohoo*\tStrg+W",
        "Sounds/Glückwünsche/*Applaus*\tStrg+A",
        "Sounds/Glückwünsche/*Gratulation!*\tStrg+G",
        "Sounds/Glückwünsche/*Wow*\tStrg+E",
        "Sounds/Lachen/*Hihihi*\tStrg+I",
        "Sounds/Lachen/*Hahahe*\tStrg+R",
        "Sounds/Lachen/*LOL*\tStrg+L",
        "Sounds/-",
        "Sounds/*Ätsch*\tStrg+T",
        "Sounds/*Heul*\tStrg+H",
        "Sounds/*KlopfKlopf*\tStrg+P",
        "Sounds/*Verfolg*\tStrg+F",
        "Sounds/*Ooooh*\tStrg+O",
        "Sounds/*Knurr*\tStrg+K",
        "Sounds/*Nohoo*\tStrg+N",
        "Sounds/*Klopause*\tStrg+S",
        "Sounds/-",
        "Sounds/Sounds aktiviert (ticked)",
        "Update/Suchen",
        "Hilfe",
    };
    // The lines are compared one by one up to the shorter length before the lengths are compared.
    // A missing or additional entry is thereby reported with the first line that differs, instead
    // of just two different counts.
    const QStringList actual = DumpMenu(m_window->menuBar()->actions(), {});
    for (int n = 0; n < std::min(expected.size(), actual.size()); ++n)
        QCOMPARE(actual[n], expected[n]);
    QCOMPARE(actual.size(), expected.size());
    QVERIFY(m_window->menuBar()->actions().last()->menu() == nullptr); // "Hilfe" is a command
}

// The two nickname entries have keys that the menu doesn't show. The key belongs to a second
// action attached to the window, and that action has to be enabled and disabled along with the
// visible entry.
void TestMainWindow::hiddenKeysWorkButAreNotShown() {
    for (int id : {cmd::kServerNick, cmd::kClientNick}) {
        QAction* entry = m_window->Action(id);
        QVERIFY(entry->shortcut().isEmpty());
        const QKeySequence key(id == cmd::kServerNick ? "Alt+G" : "Alt+E");
        QAction* hidden = nullptr;
        // The hidden action is in no menu, so it is looked up by its key among the window's own
        // actions.
        for (QAction* a : m_window->actions())
            if (a->shortcut() == key)
                hidden = a;
        QVERIFY(hidden);
        QVERIFY(!hidden->isEnabled()); // follows the grey menu entry
        // Enables the visible entry directly, without opening a server or connecting; the hidden
        // one must follow at once.
        entry->setEnabled(true);
        QVERIFY(hidden->isEnabled());
    }
    // Ctrl+E is the shout "*Wow*", while Alt+E stays the client's nickname key.
    QTest::keyClick(m_window.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_ui->sounds.size(), 1);
    QVERIFY(m_ui->sounds[0].endsWith("wow.wav"));
}

// Plays one turn of blue with fixed dice, by the button and by a click on the board, and checks
// after each step both the pieces and the face shown on the button.
void TestMainWindow::dieButtonThrowsAndClickMoves() {
    CScriptedDie die;
    m_window->Game().SetDieSource([&die] { return die.Next(); });
    // The throws are handed out in this order: first the six that brings a piece out, then the
    // three to move with.
    die.Push({6, 3});
    QTest::mouseClick(m_window->DieButton(kBlue), Qt::LeftButton);
    CCellStore& cells = CGameSetup::Cells(m_window->Game());
    // Blue's first piece now stands on field 11.
    QCOMPARE(cells.Piece(kBlue, 0), 11); // the six brought a piece out
    QCOMPARE(m_window->DieFace(kBlue), 265);
    QTest::mouseClick(m_window->DieButton(kBlue), Qt::LeftButton);
    // The faces of thrown dice are numbered in a row: 265 for the six and 262 for the three lie as
    // far apart as the two throws.
    QCOMPARE(m_window->DieFace(kBlue), 262);
    // Field 11's corner is (16, 159); a click inside it moves blue's piece three fields on.
    QTest::mouseClick(m_window->ClientArea(), Qt::LeftButton, {}, QPoint(30, 170));
    // The click at (30, 170) lies 14 pixels right of and 11 below the field's corner. With the
    // three thrown, the piece goes from 11 to 14.
    QCOMPARE(cells.Piece(kBlue, 0), 14);
    QCOMPARE(m_window->DieFace(kBlue), 242);
    QCOMPARE(m_window->DieFace(kYellow), 135);
    // The centre opens the statistics dialog.
    WhenModal<CStatsDlg>([](CStatsDlg* dialog) { dialog->reject(); });
    // The click doesn't return before the modal dialog is closed, so the step that closes it has
    // to be arranged beforehand.
    QTest::mouseClick(m_window->ClientArea(), Qt::LeftButton, {}, QPoint(200, 210));
}

// Lets the computer play a whole game for four colours at 1 ms a tick. Writing the speed into the
// state doesn't reach the timer, so the timer is restarted with the same value.
void TestMainWindow::computerPlaysOnTimer() {
    auto& s = CGameSetup::State(m_window->Game());
    s.g_computer.fill(true);
    s.g_computerSpeedMs = 1;
    m_window->Parts().RestartComputerTimer(1);
    // The opening throw is made by hand, because the timer doesn't make it; without this click the
    // game would never get going.
    QTest::mouseClick(m_window->DieButton(kRed), Qt::LeftButton);
    // The game takes many ticks and real dice, so its length varies; the 20 seconds are a limit
    // and not an expected time.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(s.g_finished.begin(), s.g_finished.end(), [](bool f) { return f; }),
                             20000);
    // The timer is stopped by a tick that finds all colours finished, which comes after the last
    // piece is home, so this is checked repeatedly.
    QTRY_VERIFY(!m_window->Parts().ComputerTimer().IsRunning());
}

using Flags = std::array<bool, 4>;

// The four flags of each column stand for red, blue, yellow and green, in this order. A row
// describes whose turn it is, which colours the computer plays and which have finished.
void TestMainWindow::computerTimerAwakeOnlyWhenATickActs_data() {
    QTest::addColumn<Flags>("turn");
    QTest::addColumn<Flags>("computer");
    QTest::addColumn<Flags>("finished");
    QTest::addColumn<bool>("awake");
    const Flags none{}, all{true, true, true, true};
    // All four turns set at once means the opening, in which any colour may throw first; the test
    // derives the pending first throw from that.
    QTest::newRow("opening, nobody on the computer") << all << none << none << false;
    // The timer never makes the opening throw.
    QTest::newRow("opening, all on the computer") << all << all << none << false;
    // Red has the turn and is a person. That the other three are played by the computer must not
    // wake the timer.
    QTest::newRow("a person's turn") << Flags{true, false, false, false} << Flags{false, true, true, true}
                                     << none << false;
    // Yellow has the turn and is played by the computer, so a tick has something to do.
    QTest::newRow("the computer's turn")
        << Flags{false, false, true, false} << Flags{false, false, true, false} << none << true;
    // No colour of this window has the turn, so there is nothing to do although all four are
    // marked as the computer's.
    QTest::newRow("a remote colour's turn") << none << all << none << false;
    // Blue has the turn and is the computer's, but has finished, so a tick would change nothing.
    QTest::newRow("a finished computer colour")
        << Flags{false, true, false, false} << all << Flags{false, true, false, false} << false;
    // Its tick stops the timer.
    QTest::newRow("all finished") << none << none << all << true;
}

// Puts the row straight into the game state and asks the timer how it judges it. The long interval
// makes sure that no tick comes in and changes the state during the test.
void TestMainWindow::computerTimerAwakeOnlyWhenATickActs() {
    QFETCH(Flags, turn);
    QFETCH(Flags, computer);
    QFETCH(Flags, finished);
    QFETCH(bool, awake);
    auto& s = CGameSetup::State(m_window->Game());
    s.g_turn = turn;
    s.g_computer = computer;
    s.g_finished = finished;
    // The state must fit together: the first throw is pending exactly in the rows where all four
    // colours have the turn.
    s.g_firstThrowPending = turn == Flags{true, true, true, true};
    m_window->Parts().RestartComputerTimer(60000);
    // The timer may look at the new state when events are handled, so they are processed before it
    // is asked.
    QCoreApplication::processEvents();
    // Running and awake are two things: in the sleeping rows the timer still counts as running,
    // with its interval kept, and merely doesn't tick.
    QVERIFY(m_window->Parts().ComputerTimer().IsRunning());
    QCOMPARE(m_window->Parts().ComputerTimer().IsAwake(), awake);
    QCOMPARE(m_window->Parts().ComputerTimer().Interval(), 60000);
}

// Asleep through a person's turn, awake for the computer's with the tick where it always was, asleep
// again once the turn is back with a person.
void TestMainWindow::computerTimerWakesInStepForTheComputersTurn() {
    auto& s = CGameSetup::State(m_window->Game());
    // Red is a person and has the turn, blue is the computer and comes next, yellow is a person
    // again. One round thus takes the timer through asleep, awake and asleep.
    s.g_computer = {false, true, false, false};
    s.g_turn = {true, false, false, false};
    s.g_firstThrowPending = false;
    const CComputerTimer& timer = m_window->Parts().ComputerTimer();
    m_window->Parts().RestartComputerTimer(60000);
    // Measures the time since the restart, to compare it with what the timer has left once it
    // wakes.
    QElapsedTimer since;
    since.start();
    QTest::qWait(100);
    QVERIFY(!timer.IsAwake());
    m_window->Game().PassTurn(kRed); // red is done, blue's computer has the turn
    QCoreApplication::processEvents();
    QVERIFY(timer.IsAwake());
    // Waking must not start the interval afresh. After 100 ms of sleep at most 60000 - 100 + 5 =
    // 59905 ms may be left; a timer begun anew would still show about 60000 and fail. The 5 ms
    // allow for rounding.
    QVERIFY(timer.RemainingMs() <= 60000 - since.elapsed() + 5);
    QVERIFY(timer.RemainingMs() > 0);

    // Now a short interval, so that blue really plays its turn and hands on to yellow.
    s.g_computerSpeedMs = 1;
    m_window->Parts().RestartComputerTimer(1);
    QTRY_VERIFY(s.g_turn[kYellow]);
    // Makes sure that blue got its turn over by throwing and was not just skipped.
    QVERIFY(s.g_throwCount[kBlue] > 0);
    QCoreApplication::processEvents();
    QVERIFY(!timer.IsAwake());
    // With a person's turn the timer sleeps again but isn't stopped, so it can wake for the next
    // computer turn.
    QVERIFY(timer.IsRunning());
}

// The values must have exactly the type of the column. A bare constant is therefore cast to int,
// while a sum with a number already is one.
void TestMainWindow::dieFacesShown_data() {
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("before");
    QTest::newRow("idle after a thrown six") << int(ico::kPersonIdle) << ico::kPersonThrown + 6;
    QTest::newRow("computer idle after its turn") << int(ico::kComputerIdle) << int(ico::kComputerActive);
    QTest::newRow("a thrown three after another") << ico::kPersonThrown + 3 << ico::kPersonThrown + 5;
    QTest::newRow("greyed after thrown") << ico::kPersonLastDie + 4 << ico::kPersonThrown + 4;
    QTest::newRow("computer's greyed one") << ico::kComputerLastDie + 1 << ico::kComputerThrown + 1;
}

// A face shown again is the picture of its own number, shared with its earlier showing.
void TestMainWindow::dieFacesShown() {
    // Shows a face, then another one, then the first again. The button must end up with the very
    // picture of the first showing, not with a new copy and not with the one in between.
    QFETCH(int, face);
    QFETCH(int, before);
    QPushButton* button = m_window->DieButton(kYellow);
    m_window->Parts().SetDieFace(kYellow, face);
    // Qt gives each icon's content its own key, so equal keys mean that the picture is shared and
    // not loaded a second time.
    const qint64 first = button->icon().cacheKey();
    m_window->Parts().SetDieFace(kYellow, before);
    QVERIFY(button->icon().cacheKey() != first);
    m_window->Parts().SetDieFace(kYellow, face);
    QCOMPARE(m_window->DieFace(kYellow), face);
    QCOMPARE(button->icon().cacheKey(), first);
    // The picture is fetched at its plain size and compared pixel by pixel with the resource.
    // Images of different formats don't count as equal, so the resource is converted to the format
    // of the shown one first.
    const QImage shown = button->icon().pixmap(button->iconSize(), 1.0).toImage();
    const QImage drawn = QImage(res::ResourcePath(face)).convertToFormat(shown.format());
    QCOMPARE(shown, drawn);
    // At twice the pixel density the button must use the separate picture drawn for that scale. A
    // plain one blown up would differ from it.
    const QImage sharp = button->icon().pixmap(button->iconSize(), 2.0).toImage();
    QCOMPARE(sharp, QImage(res::ResourcePath(face, 2)).convertToFormat(sharp.format()));
}

// An empty rectangle means that the control is hidden. The others follow from the outer size: the
// chat starts at x = 426 and ends 18 pixels before the right edge, so its width is the outer width
// less 444, which gives 850 - 444 = 406 and 1200 - 444 = 756.
void TestMainWindow::layout_data() {
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("chat");
    QTest::addColumn<QRect>("input");
    QTest::addColumn<QRect>("console");
    QTest::addColumn<QRect>("players");
    QTest::newRow("start") << QSize(850, 470) << QRect(426, 71, 406, 308) << QRect(426, 388, 406, 20)
                           << QRect(426, 8, 264, 54) << QRect(697, 8, 134, 54);
    // This is the width the window has after the console was hidden and shown again: 832 - 444 =
    // 388 for the chat. Players begin 7 pixels after the console ends: 426 + 252 + 7 = 685.
    QTest::newRow("console shown again")
        << QSize(832, 470) << QRect(426, 71, 388, 308) << QRect(426, 388, 388, 20) << QRect(426, 8, 252, 54)
        << QRect(685, 8, 128, 54);
    // Height goes to the chat alone: 330 pixels more outside give 638 instead of 308, and the
    // input line below moves down by the same amount without growing.
    QTest::newRow("large") << QSize(1200, 800) << QRect(426, 71, 756, 638) << QRect(426, 718, 756, 20)
                           << QRect(426, 8, 496, 54) << QRect(929, 8, 252, 54);
    // The narrowest case that still shows the chat: 445 - 444 = 1. Console and player list are
    // already hidden at this width.
    QTest::newRow("chat a pixel wide")
        << QSize(445, 470) << QRect(426, 71, 1, 308) << QRect(426, 388, 1, 20) << QRect() << QRect();
    // Here the sum would be 425 - 444 = -19, so nothing beside the board is shown.
    QTest::newRow("board only") << QSize(425, 470) << QRect() << QRect() << QRect() << QRect();
}

// Calls the layout with the size directly and doesn't resize the window, so a window manager can't
// alter the numbers.
void TestMainWindow::layout() {
    QFETCH(QSize, outer);
    QFETCH(QRect, chat);
    QFETCH(QRect, input);
    QFETCH(QRect, console);
    QFETCH(QRect, players);
    m_window->Parts().LayoutPanel(outer);
    // Asks whether the control is visible to its parent, which answers for its own hiding and not
    // for that of the window around it. A failed comparison leaves the lambda but not the test, so
    // the remaining controls are still checked.
    const auto check = [](QWidget* control, QRect expected) {
        QCOMPARE(control->isVisibleTo(control->parentWidget()), expected.isValid());
        if (expected.isValid())
            QCOMPARE(control->geometry(), expected);
    };
    check(m_window->ChatView(), chat);
    check(m_window->ChatInput(), input);
    check(m_window->Console(), console);
    check(reinterpret_cast<QWidget*>(m_window->PlayerList()), players);
}

// Hiding the console cuts the window down to the board, and showing it again gives 832 pixels and
// not the 850 of the start. The menu's tick and the chat's visibility must follow, whether the
// command comes from the menu or from the key.
void TestMainWindow::consoleToggle() {
    QCOMPARE(m_window->Parts().OuterSize(), QSize(850, 470));
    m_window->OnCommand(cmd::kConsole);
    QCOMPARE(m_window->Parts().OuterSize(), QSize(425, 470));
    QVERIFY(!m_window->Action(cmd::kConsole)->isChecked());
    QVERIFY(!m_window->ChatView()->isVisibleTo(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_K, Qt::AltModifier);
    QCOMPARE(m_window->Parts().OuterSize(), QSize(832, 470));
    QVERIFY(m_window->Action(cmd::kConsole)->isChecked());
    QVERIFY(m_window->ChatView()->isVisibleTo(m_window.get()));
}

// Clearing takes the half-typed line in the input along with the chat text.
void TestMainWindow::clearChat() {
    m_window->ChatView()->AppendLine("Hallo", Qt::red, true);
    m_window->ChatInput()->setText("halb getippt");
    QTest::keyClick(m_window.get(), Qt::Key_C, Qt::AltModifier);
    QVERIFY(m_window->ChatView()->document()->isEmpty());
    QVERIFY(m_window->ChatInput()->text().isEmpty());
}

void TestMainWindow::backgroundChoiceCopyAndReload() {
    const QString picture = m_dir->filePath("wiese.bmp");
    QImage image(40, 30, QImage::Format_RGB32);
    // A colour that stands out, to be recognised in the grabbed picture below.
    image.fill(QColor(10, 200, 30));
    QVERIFY(image.save(picture, "BMP"));
    // The scripted user interface hands out this name when the window asks for a file, in place of
    // a file dialog.
    m_ui->files.push_back(picture);
    QTest::keyClick(m_window.get(), Qt::Key_H, Qt::AltModifier);
    QCOMPARE(m_ui->fileFilters, QStringList{"Bitmaps (*.bmp *.dib)"});
    QVERIFY(m_window->Parts().BackgroundLoaded());
    // The chosen picture is copied into the start directory under a fixed name; the later reload
    // depends on this copy.
    QVERIFY(QFile::exists(m_dir->filePath("bg.bmp")));
    // Drawn under the board, stretched over the whole window.
    const QImage shot = m_window->ClientArea()->grab().toImage();
    // The picture measures 40 by 30 pixels, so its colour at (420, 100) shows that it has been
    // stretched and not just drawn in the corner.
    QCOMPARE(shot.pixelColor(420, 100), QColor(10, 200, 30));

    // A file that is no bitmap: the message names it, and the board loses its background ...
    const QString text = m_dir->filePath("notiz.bmp");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name ends in .bmp but the content is plain text, so the file passes the filter and fails
    // on loading.
    file.write("kein Bild");
    file.close();
    m_ui->files.push_back(text);
    m_window->OnCommand(cmd::kBackground);
    QCOMPARE(m_ui->boxes.size(), std::size_t(1));
    QCOMPARE(m_ui->boxes[0].caption, QDir::toNativeSeparators(text));
    QCOMPARE(m_ui->boxes[0].text, QString("Fehler beim Laden des Hintergrund-Bitmaps"));
    QCOMPARE(m_ui->boxes[0].icon, MsgIcon::Stop);
    // The failed choice takes the shown picture away but leaves the copy in the start directory
    // untouched, or the next step would have nothing to bring back.
    QVERIFY(!m_window->Parts().BackgroundLoaded());
    // ... until the next size change brings back the copy of the earlier choice.
    m_window->Parts().ResizeOuter(900, 500);
    // The reload hangs on the size change, which may arrive with the events, so the check is
    // repeated.
    QTRY_VERIFY(m_window->Parts().BackgroundLoaded());
    // Cancel changes nothing.
    m_window->OnCommand(cmd::kBackground);
    // Both names in the script have been used up, so this time the request for a file comes back
    // without one.
    QVERIFY(m_window->Parts().BackgroundLoaded());
}

void TestMainWindow::backgroundInRootStartDir() {
    // A start directory that is the root gets no doubled separator; it is unwritable here, so the
    // copy fails silently and the picture stays for this run.
    CSettings settings;
    // This test builds a second window with its own user interface, as the start directory is
    // fixed when the window is created.
    CScriptedUserInterface ui;
    CGameDlg window(ui, settings, "/");
    // The picture itself lies in the test's own directory, since it has to be written first.
    const QString picture = m_dir->filePath("wiese.bmp");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(picture, "BMP"));
    ui.files.push_back(picture);
    window.OnCommand(cmd::kBackground);
    QVERIFY(window.Parts().BackgroundLoaded());
    QVERIFY(ui.boxes.empty());
}

// A piece on field 17 makes this a game in progress. The first press is answered No and must leave
// the piece there; the second is answered Yes and sends it back to 0, the house.
void TestMainWindow::newGameAsks() {
    auto& cells = CGameSetup::Cells(m_window->Game());
    cells.SetPiece(kRed, 0, 17);
    m_ui->answers = {MsgAnswer::No, MsgAnswer::Yes};
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(cells.Piece(kRed, 0), 17);
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(cells.Piece(kRed, 0), 0);
    QCOMPARE(m_ui->boxes.size(), std::size_t(2));
    QCOMPARE(m_ui->boxes[0].caption, QString("TAVO [Version 0.98]"));
    QCOMPARE(m_ui->boxes[0].text, QString("Aktuelles Spiel wirklich beenden?"));
    QCOMPARE(m_ui->boxes[0].icon, MsgIcon::Question);
    QCOMPARE(m_ui->boxes[0].buttons, MsgButtons::YesNo);
}

// Both limits, 1 and 60000, belong to the allowed range, and the rows next to them are refused.
// 70000 is too large for 16 bits: cut down it would be 70000 - 65536 = 4464 and look valid, so it
// must be judged whole.
void TestMainWindow::statsSpeedValidation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("60000") << "60000" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("60001") << "60001" << false;
    QTest::newRow("70000") << "70000" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("text") << "schnell" << false;
    QTest::newRow("empty") << "" << false;
}

// The callback runs while OnCommand() waits for the modal dialog, so the local variables it refers
// to are still there. It types the value, confirms and notes whether the dialog stayed open.
void TestMainWindow::statsSpeedValidation() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    bool stayedOpen = false;
    WhenModal<CStatsDlg>([&](CStatsDlg* dialog) {
        // The dialog's widgets carry their field numbers as object names, which is how the tests
        // find them.
        auto* speed = dialog->findChild<QLineEdit*>(QString::number(CStatsDlg::kSpeedField));
        speed->setText(typed);
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        // A refused value keeps the dialog open. It has to be dismissed here, or OnCommand() would
        // never return.
        if (stayedOpen)
            dialog->reject();
    });
    m_window->OnCommand(cmd::kPlayerStats);
    QCOMPARE(stayedOpen, !accepted);
    const unsigned speed = m_window->Game().State().g_computerSpeedMs;
    // A refused value must leave the 1000 ms of the start in force. The timer's interval is
    // compared with the state as well, so the two can't drift apart.
    QCOMPARE(speed, accepted ? typed.toUInt() : 1000u);
    QCOMPARE(m_window->Parts().ComputerTimer().Interval(), int(speed));
    QVERIFY(m_window->Parts().ComputerTimer().IsRunning());
    if (!accepted) {
        QCOMPARE(m_ui->boxes.size(), std::size_t(1));
        QCOMPARE(m_ui->boxes[0].text,
                 QString("Die Computergeschwindigkeit muß zwischen 1 und 60000 ms / Zug liegen!"));
        QCOMPARE(m_ui->boxes[0].icon, MsgIcon::Stop);
    }
}

// Puts counts, a turn and a pending die of blue into the state and reads them back from the
// dialog. It then checks when a ticked colour takes effect: at the click, and still after the
// dialog is left with Escape.
void TestMainWindow::statsEffects() {
    auto& s = CGameSetup::State(m_window->Game());
    s.g_diceStats[kBlue] = {1, 2, 3, 4, 5, 6};
    // Equals the sum of the counts above, 1 + 2 + 3 + 4 + 5 + 6 = 21, as the dialog shows a total
    // too.
    s.g_throwCount[kBlue] = 21;
    s.g_turn = {false, true, false, false};
    s.g_firstThrowPending = false;
    s.g_lastDie[kBlue] = 4;
    // The die is kept in the state and in the cells; both must say 4 for the situation to hold
    // together.
    CGameSetup::Cells(m_window->Game()).SetDie(kBlue, 4);
    QStringList shown;
    bool checkedAtOnce = false;
    WhenModal<CStatsDlg>([&](CStatsDlg* dialog) {
        for (int f = 1; f <= 6; ++f)
            shown << dialog->findChild<QLabel*>(QString::number(CStatsDlg::CountField(kBlue, f)))->text();
        shown << dialog->findChild<QLabel*>(QString::number(CStatsDlg::TotalField(kBlue)))->text();
        QTest::mouseClick(dialog->findChild<QCheckBox*>("1057"), Qt::LeftButton); // blue
        // Read while the dialog is still open, which shows that the tick box acts on the game
        // directly and doesn't wait for a confirmation.
        checkedAtOnce = m_window->Game().State().g_computer[kBlue];
        dialog->reject(); // Escape: the changes still take effect
    });
    m_window->OnCommand(cmd::kPlayerStats);
    QCOMPARE(shown, (QStringList{"1", "2", "3", "4", "5", "6", "21"}));
    QVERIFY(checkedAtOnce);
    QCOMPARE(m_window->DieFace(kBlue), 273); // computer face with the pending die
    QCOMPARE(m_window->DieFace(kRed), 139);
    QVERIFY(m_window->Parts().ComputerTimer().IsRunning());
}

// On a server the host plays green. A colour played by a client can't be given to the computer
// here, and handing over green is told to the others as a break.
void TestMainWindow::statsOnlineGreenBreak() {
    auto& s = CGameSetup::State(m_window->Game());
    s.g_netRole = kServer;
    s.g_onlineGame = true;
    // Three entries, for red, blue and yellow; blue is the one played by a client, so its box must
    // be locked and red's must not.
    s.g_remotePlays = {false, true, false};
    s.g_playerName[kGreen] = "Gastgeber";
    bool blueLocked = false;
    bool redLocked = true;
    WhenModal<CStatsDlg>([&](CStatsDlg* dialog) {
        blueLocked = !dialog->findChild<QCheckBox*>("1057")->isEnabled();
        redLocked = !dialog->findChild<QCheckBox*>("1056")->isEnabled();
        QTest::mouseClick(dialog->findChild<QCheckBox*>("1059"), Qt::LeftButton); // green
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    m_window->OnCommand(cmd::kPlayerStats);
    QVERIFY(blueLocked);
    QVERIFY(!redLocked);
    // The port must have been told of the change, and the chat shows the same news with the host's
    // name.
    QCOMPARE(m_port->Trace(), std::string("I0>3"));
    QCOMPARE(m_window->ChatView()->toPlainText(), QString("Gastgeber macht eine kurze Pause."));

    // A public game without any client cannot be left to the computer.
    s.g_publicGame = true;
    s.g_remotePlays = {false, false, false};
    // The first half of the test gave green to the computer, so it is set back to a person before
    // the box is clicked again.
    s.g_computer[kGreen] = false;
    // Too fast for an online game, though within the range the dialog accepts otherwise.
    s.g_computerSpeedMs = 100;
    WhenModal<CStatsDlg>([](CStatsDlg* dialog) {
        QVERIFY(!dialog->findChild<QCheckBox*>("1056")->isEnabled());
        QTest::mouseClick(dialog->findChild<QCheckBox*>("1059"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("1"), Qt::LeftButton);
    });
    m_window->OnCommand(cmd::kPlayerStats);
    QVERIFY(!s.g_computer[kGreen]);
    // Both objections come from a single confirmation, the one about the computer before the one
    // about the speed.
    QCOMPARE(m_ui->boxes.size(), std::size_t(2));
    QCOMPARE(m_ui->boxes[0].caption, QString("TAVO [KI]"));
    QCOMPARE(m_ui->boxes[1].caption, QString("TAVO [Computergeschwindigkeit]"));
    // The speed isn't refused but raised from 100 to 500 ms, and the timer takes over the new
    // value.
    QCOMPARE(s.g_computerSpeedMs, 500u);
    QCOMPARE(m_window->Parts().ComputerTimer().Interval(), 500);
}

void TestMainWindow::shoutRoles() {
    // An empty file is enough: the sound has to be found under its name, and playing it is left to
    // the scripted user interface, which notes the path.
    QDir(m_dir->path()).mkdir("sounds");
    QFile wave(m_dir->filePath("sounds/applaus.wav"));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.close();
    auto& s = CGameSetup::State(m_window->Game());

    // Alone: only the sound.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_ui->sounds, QStringList{QDir::toNativeSeparators(m_dir->filePath("sounds/applaus.wav"))});
    QVERIFY(m_window->ChatView()->document()->isEmpty());

    // Server: to all seats as green, and shown here.
    s.g_netRole = kServer;
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    // The pair holds the colour and the number of the shout: green is 3, and this one is number 1.
    QCOMPARE(m_port->shouts, (std::vector<std::pair<int, int>>{{3, 1}}));
    QCOMPARE(m_window->ChatView()->toPlainText(), QString("(Spieler4) *applaus*"));

    // Client: to the server only; it comes back as the server relays it.
    s.g_netRole = kClient;
    // Empties the chat first, so that the check below can show that a client adds no line of its
    // own.
    m_window->Parts().OnClearChat();
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
    // A shout to the server names no colour, which the recorder logs as -1.
    QCOMPARE(m_port->shouts.back(), (std::pair<int, int>{-1, 1}));
    QVERIFY(m_window->ChatView()->document()->isEmpty());
    // Plays the part of the server's answer: the line appears with the name of the colour that is
    // passed in.
    m_window->Parts().PlayShout(1, kBlue);
    QCOMPARE(m_window->ChatView()->toPlainText(), QString("(Spieler2) *applaus*"));

    // A number outside the table shows the name only and plays nothing.
    const int sounds = m_ui->sounds.size();
    // The table has no shout 18, so there is no text to follow the name.
    m_window->Parts().PlayShout(18, kRed);
    QCOMPARE(m_ui->sounds.size(), sounds);
    QVERIFY(m_window->ChatView()->toPlainText().endsWith("\n(Spieler1)"));
}

// A held key repeats; the server counts every shout past one in 2 s, so a repeat shouts nothing.
void TestMainWindow::heldShoutKeyShoutsOnce() {
    CGameSetup::State(m_window->Game()).g_netRole = kClient;
    // QTest::keyClick() can't mark a key press as a repeat. This function of Qt's test support
    // can, and it tells whether a shortcut took the key.
    const auto press = [this](bool repeat) {
        return qt_sendShortcutOverrideEvent(m_window.get(), 0, Qt::Key_A, Qt::ControlModifier, QString(),
                                            repeat);
    };
    QVERIFY(press(false));
    for (int n = 0; n < 20; ++n)
        press(true);
    // One press and twenty repeats give a single shout. A client is used, because there the number
    // of messages to the server is what counts.
    QCOMPARE(m_port->shouts, (std::vector<std::pair<int, int>>{{-1, 1}}));
    QVERIFY(press(false)); // pressed anew, it shouts again
    QCOMPARE(m_port->shouts.size(), std::size_t(2));
}

// In an online game the chat input has the focus; a line edit would take Ctrl+A (select all),
// Ctrl+K (delete to the end) and others for itself.
void TestMainWindow::shoutKeysWinOverTheChatInput_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QKeySequence>("key");
    // The rows come from the table of shouts itself, so a new shout is tested without touching
    // this function.
    for (const Shout& shout : kShouts)
        QTest::newRow(shout.key) << shout.number << QKeySequence(QString::fromLatin1(shout.key));
}

void TestMainWindow::shoutKeysWinOverTheChatInput() {
    QFETCH(int, number);
    QFETCH(QKeySequence, key);
    QDir(m_dir->path()).mkdir("sounds");
    // The name in the table is a path below the start directory. The file has to exist, or the
    // missing sound would bring up a box and take part in the test.
    QFile wave(m_dir->filePath(QString::fromLatin1(FindShout(number)->file)));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.close();
    CGameSetup::State(m_window->Game()).g_netRole = kServer;
    // A line edit gets the focus for good only in an active window, so the test waits for that
    // before typing.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit* input = m_window->ChatInput();
    input->setFocus();
    QTest::keyClicks(input, "hallo");
    // Places the cursor inside the word, so that an editing key taken by the input would leave a
    // trace: deleting to the end would make "ha" of "hallo", and selecting all would show as
    // selected text.
    input->setCursorPosition(2);

    QTest::keySequence(input, key);
    // The shout went out once, and the checks that follow show that the input line was left as it
    // was.
    QCOMPARE(m_port->shouts, (std::vector<std::pair<int, int>>{{3, number}}));
    QCOMPARE(input->text(), QString("hallo"));
    QCOMPARE(input->selectedText(), QString());
    QVERIFY(m_ui->boxes.empty());
}

// Goes through the three answers to a missing sound in turn. Yes opens the download page and
// leaves the sounds on, No switches them off, and once they are off a reminder takes the place of
// the question.
void TestMainWindow::shoutMissingFileAndSoundsOff() {
    m_ui->answers = {MsgAnswer::Yes, MsgAnswer::No};
    QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(m_ui->boxes.size(), std::size_t(1));
    QCOMPARE(m_ui->boxes[0].caption, QString("TAVO [Sound Download]"));
    QCOMPARE(m_ui->boxes[0].text,
             "Die Sounddatei(en) wurde(n) nicht im Ordner\n\n" +
                 QDir::toNativeSeparators(m_dir->filePath("sounds")) +
                 "\n\ngefunden. Möchtest Du jetzt die TAVO-Sounds (263kB) herunterladen?");
    QCOMPARE(m_ui->urls, std::vector<QUrl>{QUrl("https://tavo.example/sounds.zip")});
    QVERIFY(m_window->Parts().SoundsOn());

    QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier); // answered No
    // Both the setting and its tick in the menu must change, since the user sees the second.
    QVERIFY(!m_window->Parts().SoundsOn());
    QVERIFY(!m_window->Action(cmd::kSoundsOn)->isChecked());

    // Switched off: a reminder, and the shout still goes out without a sound.
    CGameSetup::State(m_window->Game()).g_netRole = kServer;
    const int sounds = m_ui->sounds.size();
    QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(m_ui->boxes.back().caption, QString("TAVO [Sounds]"));
    QCOMPARE(
        m_ui->boxes.back().text,
        QString(
            "Das Abspielen der Sounds muss im Menü aktiviert werden.\n(Sounds->Sounds aktiviert anklicken)"));
    // Green again, with number 16 for this shout. The number of sounds stays where it was, as
    // nothing is played while they are off.
    QCOMPARE(m_port->shouts, (std::vector<std::pair<int, int>>{{3, 16}}));
    QCOMPARE(m_ui->sounds.size(), sounds);
    QVERIFY(m_window->ChatView()->toPlainText().endsWith("(Spieler4) *LOL*"));
}

// Four ways out of the program that must all end in the same question.
void TestMainWindow::leavingAsks_data() {
    QTest::addColumn<int>("way"); // 0 Esc in the chat input, 1 Alt+X, 2 "Beenden", 3 the close box
    QTest::newRow("Esc in the chat input") << 0;
    QTest::newRow("Alt+X") << 1;
    QTest::newRow("Beenden") << 2;
    QTest::newRow("close box") << 3;
}

void TestMainWindow::leavingAsks() {
    QFETCH(int, way);
    // Called twice by the test, so that the same way out is tried with both answers.
    const auto leave = [&] {
        switch (way) {
        case 0:
            // Escape is sent to the input line, where the focus usually is during a chat, and must
            // still reach the window.
            m_window->ChatInput()->setFocus();
            QTest::keyClick(m_window->ChatInput(), Qt::Key_Escape);
            break;
        case 1:
            QTest::keyClick(m_window.get(), Qt::Key_X, Qt::AltModifier);
            break;
        case 2:
            m_window->Action(cmd::kLeave)->trigger();
            break;
        default:
            m_window->close();
        }
    };
    // The first No keeps the window open, the following Yes closes it. The window object itself
    // lives on until cleanup(), so it can still be asked whether it is visible.
    m_ui->answers = {MsgAnswer::No, MsgAnswer::Yes};
    leave();
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_ui->boxes.size(), std::size_t(1));
    QCOMPARE(m_ui->boxes[0].text, QString("Spiel wirklich verlasssen?"));
    QCOMPARE(m_ui->boxes[0].caption, QString("TAVO [Version 0.98]"));
    leave();
    QVERIFY(!m_window->isVisible());
}

// Return in the input line sends the chat and must not act as the default button of a dialog. With
// no connection, plain text brings an error and stays in the line for another try, while "/help"
// is answered locally and clears it.
void TestMainWindow::enterNeverCloses() {
    m_window->ChatInput()->setFocus();
    QTest::keyClicks(m_window->ChatInput(), "hallo");
    QTest::keyClick(m_window->ChatInput(), Qt::Key_Return);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_ui->boxes.size(), std::size_t(1));
    QCOMPARE(m_ui->boxes[0].caption, QString("TAVO [Fehler]"));
    QCOMPARE(m_window->ChatInput()->text(), QString("hallo")); // kept
    m_window->ChatInput()->setText("/help");
    QTest::keyClick(m_window->ChatInput(), Qt::Key_Return);
    // The first empty run of an empty view adds no line break, so the address line comes first.
    QCOMPARE(m_window->ChatView()->toPlainText(), QString(29, ' ') + "https://tavo.example/\n");
    QVERIFY(m_window->ChatInput()->text().isEmpty());
}

// Opens and closes a real server on the local machine through the keys, and checks which menu
// entries are available in each state.
void TestMainWindow::serverCommandsFromTheMenu() {
    CFakeLookup lookup;
    m_window->Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    m_window->Parts().SetServerOptions(options);
    // Takes out the recorder that init() has put in, so that the window works with its own server.
    // The options must be set before the key is pressed.
    m_window->Parts().SetPacketPort(nullptr);

    QTest::keyClick(m_window.get(), Qt::Key_O, Qt::AltModifier);
    QVERIFY(m_window->Server() && m_window->Server()->IsOpen());
    QCOMPARE(m_window->Console()->item(0)->text(), QString("STATUS: SERVER -> MODUS: [privat]"));
    for (int id :
         {cmd::kCloseServer, cmd::kStartWithRed, cmd::kClientAddresses, cmd::kLockAll, cmd::kLockAnonymous})
        QVERIFY(m_window->Action(id)->isEnabled());
    for (int id : {cmd::kOpenPrivateServer, cmd::kOpenPublicServer, cmd::kConnect})
        QVERIFY(!m_window->Action(id)->isEnabled());
    // Sends the command directly, past the greyed entry. The command has to refuse on its own and
    // must not rely on the menu to keep it from being called.
    m_window->OnCommand(cmd::kOpenPrivateServer);
    QVERIFY(m_window->ChatView()->toPlainText().endsWith("Ein Server wurde bereits geöffnet!"));

    // The two locks exclude each other.
    QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::AltModifier);
    QVERIFY(m_window->Action(cmd::kLockAnonymous)->isChecked());
    // While the lock for anonymous players is on, the one for everybody is greyed; taking the
    // first off makes the second available again.
    QVERIFY(!m_window->Action(cmd::kLockAll)->isEnabled());
    QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::AltModifier);
    QVERIFY(m_window->Action(cmd::kLockAll)->isEnabled());

    QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::AltModifier);
    // The server object is gone after closing, so Server() gives null and must be tested before
    // use.
    QVERIFY(!m_window->Server());
    QCOMPARE(m_window->Console()->item(0)->text(), QString("Der Server wurde geschlossen."));
    for (int id : {cmd::kOpenPrivateServer, cmd::kOpenPublicServer, cmd::kConnect, cmd::kGameNew})
        QVERIFY(m_window->Action(id)->isEnabled());
    // The locks and the commands for clients go back to grey along with the closing, even if a
    // lock had been used before.
    for (int id : {cmd::kCloseServer, cmd::kStartWithRed, cmd::kKickBlue, cmd::kLockAll, cmd::kLockAnonymous})
        QVERIFY(!m_window->Action(id)->isEnabled());

    // Without a web service a public server cannot start.
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(m_ui->boxes.back().caption, QString("TAVO [Server öffnen]"));
    QVERIFY(m_ui->boxes.back().text.startsWith("Fehler beim Initialisieren. Code: 100"));
    // The failed start must leave no half-open server behind.
    QVERIFY(!m_window->Server());
}

// "Stark" makes every colour the computer plays on this copy strong, "Standard" makes it standard
// again; the two entries tick each other off, and a computer colour then moves by the level.
void TestMainWindow::computerStrengthFromTheMenu() {
    QAction* standard = m_window->Action(cmd::kStrengthStandard);
    QAction* strong = m_window->Action(cmd::kStrengthStrong);
    // All four colours start at the standard strength, whether or not the computer plays them at
    // the moment.
    for (int c = 0; c < 4; ++c)
        QCOMPARE(m_window->Game().ComputerStrength(c), Strength::kStandard);

    strong->trigger();
    QVERIFY(strong->isChecked());
    QVERIFY(!standard->isChecked());
    for (int c = 0; c < 4; ++c)
        QCOMPARE(m_window->Game().ComputerStrength(c), Strength::kStrong);

    // Red with a 4 takes yellow's piece on its progress 34, which the standard rules leave alone.
    CGame& game = m_window->Game();
    // Sends all pieces home first, so that nothing but the three placed below can influence the
    // choice.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
            CGameSetup::Cells(game).SetPiece(c, i, 0);
    // Red can go from 10 to 14, where yellow's piece stands, or from 26 to 30, which is free. The
    // strong level must choose the first.
    CGameSetup::Cells(game).SetPiece(kRed, 0, 10);
    CGameSetup::Cells(game).SetPiece(kRed, 1, 26);
    CGameSetup::Cells(game).SetPiece(kYellow, 0, 14);
    CGameSetup::State(game).g_turn = {true, false, false, false};
    CGameSetup::State(game).g_firstThrowPending = false;
    CGameSetup::State(game).g_tries = 1;
    CGameSetup::Cells(game).SetDie(kRed, 4);
    // Asks the standard rules about the same position, and does so before the move, which changes
    // the board.
    QCOMPARE(game.Evaluate(kRed).Decide(), 2);
    QVERIFY(game.ComputerMoveRed());
    // Yellow's piece is back in its house, so the capture was made: the strength chosen in the
    // menu has reached the move.
    QCOMPARE(game.Cells().Piece(kYellow, 0), 0);

    standard->trigger();
    QVERIFY(standard->isChecked());
    QVERIFY(!strong->isChecked());
    for (int c = 0; c < 4; ++c)
        QCOMPARE(m_window->Game().ComputerStrength(c), Strength::kStandard);
    // Choosing the ticked level again keeps it ticked.
    standard->trigger();
    // The two entries act as a choice of one, so triggering the ticked one must not untick it and
    // leave no level marked.
    QVERIFY(standard->isChecked());
}

// Emptying the player list when the server closed used to count as a choice of a row.
void TestMainWindow::privateModeBoxOnlyForTheUsersChoice() {
    CFakeLookup lookup;
    m_window->Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    m_window->Parts().SetServerOptions(options);
    m_window->Parts().SetPacketPort(nullptr);
    m_window->OnCommand(cmd::kOpenPrivateServer);
    QVERIFY(m_window->Server() && m_window->Server()->IsOpen());
    // The list is found by its object name. On a server nobody has joined it has one row.
    auto* players = m_window->findChild<QListWidget*>("1019");
    QCOMPARE(players->count(), 1);
    const std::size_t before = m_ui->boxes.size();
    // Item views receive the mouse on their viewport and not on the frame, so the click goes
    // there, to the middle of the first row.
    QTest::mouseClick(players->viewport(), Qt::LeftButton, {},
                      players->visualItemRect(players->item(0)).center());
    // A choice made by the user brings exactly one box; this count is the base for the check after
    // closing.
    QCOMPARE(m_ui->boxes.size(), before + 1);
    QVERIFY(m_ui->boxes.back().text.startsWith("Der Server befindet sich im privaten Modus."));
    m_window->OnCommand(cmd::kCloseServer);
    // The list must really have been emptied, or the unchanged number of boxes would prove
    // nothing.
    QCOMPARE(players->count(), 0);
    QCOMPARE(m_ui->boxes.size(), before + 1);
}

// Makes a main() with a QApplication for the widgets; the moc include below belongs to the class
// with Q_OBJECT in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
