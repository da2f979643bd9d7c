// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without a mouse: the board takes the keys, a whole local game is played by keys alone,
// each key's effect and refusal, the focus, F10 and the menu bar's mnemonics; the chat line keeps its
// keys to itself, Return there only sends.
#include "../net/netpeers.h"
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "game/die.h"
#include "game/gamesetup.h"
#include "shell/boardkeys.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/playerlist.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <numeric>

using namespace tavo;
using namespace tavo::test;

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wholeLocalGameByKeysAlone();
    void keys_data();
    void keys();
    void tabLeadsToTheChatAndBack();
    void tabGoesBetweenTwoPlacesOnly();
    void focusIsPlainToSee();
    void returnInTheChatLineOnlySends_data();
    void returnInTheChatLineOnlySends();
    void returnClosingABoxFromTheChatLineThrowsNothing();
    void typingInTheChatLineNeverPlays();
    void aTurnEndingOnlineLeavesTheKeysWhereTheyAre();
    void pageKeysScrollTheChatFromTheChatLine();
    void menusOpenFromTheKeyboard();
    void f10KicksBlueWhileThatIsEnabled();

private:
    // A key as the keyboard delivers it: to whatever has the focus.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    QString Status() const { return m_window->Parts().StatusLine()->text(); }
    void ScriptDice(std::deque<int> dice) {
        m_dice = std::move(dice);
        m_window->Game().SetDieSource([this] {
            const int d = m_dice.empty() ? 1 : m_dice.front();
            if (!m_dice.empty())
                m_dice.pop_front();
            return d;
        });
    }

    std::array<int, 16> Pieces() const {
        std::array<int, 16> pieces{};
        for (int n = 0; n < 16; ++n)
            pieces[static_cast<std::size_t>(n)] = m_window->Game().Cells().Piece(n / 4, n % 4);
        return pieces;
    }
    static std::array<int, 16> before16(const std::array<int, 20>& cells) {
        std::array<int, 16> pieces{};
        std::copy(cells.begin(), cells.begin() + 16, pieces.begin());
        return pieces;
    }
    int Throws() const {
        const auto& counts = m_window->Game().State().g_throwCount;
        return std::accumulate(counts.begin(), counts.end(), 0);
    }
    // The own server on loopback ports, before any game.
    void OpenServer() {
        m_window->Parts().SetHostLookup(&m_lookup);
        net::ServerOptions options;
        options.bind = QHostAddress::LocalHost;
        options.gamePort = 0;
        options.infoPort = 0;
        QVERIFY(m_window->Parts().OpenServer(options));
    }
    // An online game with green, the host's colour, at the turn: as after "Spiel starten mit" > "Grün".
    void GreensOnlineTurn() {
        OpenServer();
        m_window->Server()->StartGameWith(kGreen);
        QVERIFY(m_window->Game().State().g_onlineGame);
        QVERIFY(m_window->Game().State().g_turn[kGreen]);
    }

    CFakeLookup m_lookup;
    // The window is declared after the interface it refers to, so it is destroyed first even if
    // cleanup has not run.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedUserInterface> m_ui;
    std::unique_ptr<CGameDlg> m_window;
    std::deque<int> m_dice;
};

void TestKeyboard::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<CScriptedUserInterface>();
    m_window = std::make_unique<CGameDlg>(*m_ui, CSettings{}, m_dir->path());
    m_window->show();
    m_window->activateWindow();
    // Without an active window there is no focus widget, and Press would have no target.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
}

void TestKeyboard::cleanup() {
    // The window goes first because it was built with a reference to the interface.
    m_window.reset();
    m_ui.reset();
}

// Reads the status line as a player does and answers with keys only, until the game is over.
void TestKeyboard::wholeLocalGameByKeysAlone() {
    m_window->Game().SetDieSource(CRandomDie(20261218));
    int byDigit = 0;
    int byArrows = 0;
    int presses = 0;
    for (; presses < 20000 && !Status().startsWith("Spiel zu Ende"); ++presses) {
        const auto& cells = m_window->Game().Cells();
        const std::array<int, 20> before = [&] {
            std::array<int, 20> v{};
            for (int n = 0; n < 16; ++n)
                v[n] = cells.Piece(n / 4, n % 4);
            return v;
        }();
        if (presses == 150) {
            // Halfway a word in the chat line, digits and blanks included: it plays nothing.
            Press(Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), "1 2 3 4 und weiter");
            Press(Qt::Key_Return);
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
            QCOMPARE(Pieces(), before16(before));
            continue;
        }
        if (!Status().contains("eine Figur ziehen")) {
            Press(presses % 2 ? Qt::Key_Space : Qt::Key_Return);
            QApplication::processEvents();
            continue;
        }
        if ((byDigit + byArrows) % 2 == 0) {
            // Try the numbers in turn; a refused one says why and changes nothing.
            for (int k = Qt::Key_1; k <= Qt::Key_4 && Status().contains("eine Figur ziehen"); ++k) {
                Press(k);
                QApplication::processEvents();
            }
            ++byDigit;
        } else {
            Press(Qt::Key_Right);
            Press(Qt::Key_Return);
            QApplication::processEvents();
            ++byArrows;
        }
        std::array<int, 20> after{};
        for (int n = 0; n < 16; ++n)
            after[n] = cells.Piece(n / 4, n % 4);
        QVERIFY2(after != before, qPrintable(Status()));
    }
    const GameState& s = m_window->Game().State();
    QVERIFY2(std::all_of(s.g_finished.begin(), s.g_finished.end(), [](bool f) { return f; }),
             qPrintable(Status()));
    QVERIFY(byDigit > 10);
    QVERIFY(byArrows > 10);
    QVERIFY2(Status().contains(
                 QRegularExpression("Reihenfolge: 1\\. [^,]+, 2\\. [^,]+, 3\\. [^,]+, 4\\. [^,]+\\.$")),
             qPrintable(Status()));
}

// dice: the scripted throws after Space has opened the game with red.
void TestKeyboard::keys_data() {
    QTest::addColumn<QList<int>>("dice");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("redPieces");
    QTest::addColumn<QString>("status");

    const QList<int> home{0, 0, 0, 0};
    // The opening throw counts as the first of red's three tries, so a 3 leaves two and a further
    // 2 leaves one.
    QTest::newRow("space opens with red")
        << QList<int>{3} << QList<int>{Qt::Key_Space} << home << "Rot: noch 2 Würfe";
    QTest::newRow("return throws when no piece waits")
        << QList<int>{3, 2} << QList<int>{Qt::Key_Space, Qt::Key_Return} << home << "Rot: noch 1 Wurf";
    // The 6 puts piece 1 on field 1 without a choice, and the 4 then takes it from 1 to 5.
    QTest::newRow("a six brings a piece out, a digit moves it")
        << QList<int>{6, 4} << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_1} << QList<int>{5, 0, 0, 0}
        << "Blau würfelt";
    QTest::newRow("a digit for a piece at home says so")
        << QList<int>{6, 4} << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_2} << QList<int>{1, 0, 0, 0}
        << "Figur 2 steht noch im Haus. Rot: eine Figur ziehen (4)";
    QTest::newRow("space while a piece waits is refused")
        << QList<int>{6, 4} << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_Space}
        << QList<int>{1, 0, 0, 0}
        << "Zuerst eine Figur ziehen: mit 1 bis 4 oder den Pfeiltasten und Eingabe. Rot: eine Figur ziehen "
           "(4)";
    // Key_Enter is the key of the number pad, where the other rows use Key_Return. The piece goes
    // from 1 to 4 with no arrow pressed first.
    QTest::newRow("the only movable piece moves on return")
        << QList<int>{6, 3} << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_Enter}
        << QList<int>{4, 0, 0, 0} << "Blau würfelt";
    // Piece 1 comes out and goes from 1 to 7, then the third 6 brings out piece 2. With the 3 both
    // could move. Left picks piece 2, which goes from 1 to 4.
    QTest::newRow("arrows choose, return moves the chosen piece")
        << QList<int>{6, 6, 6, 3} << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_1,     Qt::Key_Space,
                                                Qt::Key_Space, Qt::Key_Left,  Qt::Key_Return}
        << QList<int>{7, 4, 0, 0} << "Blau würfelt";
    // Piece 2 on field 1 would need field 7 for its 6, and piece 1 stands there. The refused 6
    // stays pending, as the status shows.
    QTest::newRow("a digit on a blocked piece is explained")
        << QList<int>{6, 6, 6, 6}
        << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_1, Qt::Key_Space, Qt::Key_Space, Qt::Key_2}
        << QList<int>{7, 1, 0, 0}
        << "Diese Figur kann nicht ziehen: Auf dem Zielfeld steht schon eine eigene Figur. Rot: eine Figur "
           "ziehen (6)";
}

void TestKeyboard::keys() {
    QFETCH(QList<int>, dice);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, redPieces);
    QFETCH(QString, status);
    ScriptDice(std::deque<int>(dice.begin(), dice.end()));
    for (int key : keys) {
        Press(key);
        // Work the key has queued is done before the next key arrives.
        QApplication::processEvents();
    }
    QList<int> red;
    for (int i = 0; i < 4; ++i)
        red << m_window->Game().Cells().Piece(kRed, i);
    QCOMPARE(red, redPieces);
    QCOMPARE(Status(), status);
}

void TestKeyboard::tabLeadsToTheChatAndBack() {
    Press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
    // Typing there is chat, not play.
    ScriptDice({3});
    Press(Qt::Key_Space);
    // The space went into the line edit as text, so red has not thrown.
    QCOMPARE(m_window->Game().State().g_throwCount[kRed], 0);
    QCOMPARE(m_window->ChatInput()->text(), " ");
    Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
    Press(Qt::Key_Space);
    QCOMPARE(m_window->Game().State().g_throwCount[kRed], 1);
}

// Only the board and the chat line take the keys: the chat view, the player list, the console, the
// die buttons and the welcome panel's buttons are never a stop of Tab, nor of a click.
void TestKeyboard::tabGoesBetweenTwoPlacesOnly() {
    for (int n = 0; n < 3; ++n) {
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
    }
    Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
    m_window->ChatView()->AppendLine("Hallo", Qt::black, true);
    QTest::mouseClick(m_window->ChatView()->viewport(), Qt::LeftButton);
    QTest::mouseClick(m_window->PlayerList()->viewport(), Qt::LeftButton);
    QTest::mouseClick(m_window->DieButton(kBlue), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
    // A click on the board gives it the keys, as one on the chat line gives them there.
    QTest::mouseClick(m_window->ClientArea(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
    QTest::mouseClick(m_window->ChatInput(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
    for (QWidget* w : m_window->findChildren<QWidget*>())
        if (w != m_window->ClientArea() && w != m_window->ChatInput() && w->isVisibleTo(m_window.get()) &&
            !qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w) && !w->inherits("QScrollBar"))
            QVERIFY2(w->focusPolicy() == Qt::NoFocus || !w->isEnabled(),
                     qPrintable(w->metaObject()->className()));
}

// The place that has the keys wears a strong frame; the other none.
void TestKeyboard::focusIsPlainToSee() {
    const auto isFocusColour = [](QRgb pixel) {
        const QColor c(pixel);
        return std::abs(c.red() - kFocusColour.red()) < 40 &&
               std::abs(c.green() - kFocusColour.green()) < 40 &&
               std::abs(c.blue() - kFocusColour.blue()) < 40;
    };
    QImage board = m_window->ClientArea()->grab().toImage();
    QVERIFY(isFocusColour(board.pixel(2, 200)));
    QImage input = m_window->ChatInput()->grab().toImage();
    QVERIFY(!isFocusColour(input.pixel(1, input.height() / 2)));

    Press(Qt::Key_Tab);
    QApplication::processEvents();
    board = m_window->ClientArea()->grab().toImage();
    QVERIFY(!isFocusColour(board.pixel(2, 200)));
    input = m_window->ChatInput()->grab().toImage();
    QVERIFY(isFocusColour(input.pixel(1, input.height() / 2)));
}

// Return in the chat line reached the board's key handler too: before a game it opened a local game for
// red, during the host's turn it threw green's die.
void TestKeyboard::returnInTheChatLineOnlySends_data() {
    QTest::addColumn<int>("setup");    // 0 alone, 1 server before a game, 2 green's turn online
    QTest::addColumn<QString>("chat"); // how the chat ends, empty for a box
    QTest::newRow("alone: the box that says so") << 0 << "";
    QTest::newRow("a server before any game") << 1 << "(Spieler4) Hallo 1 2";
    QTest::newRow("the host's own turn") << 2 << "(Spieler4) Hallo 1 2";
}

void TestKeyboard::returnInTheChatLineOnlySends() {
    QFETCH(int, setup);
    QFETCH(QString, chat);
    if (setup == 1)
        OpenServer();
    if (setup == 2)
        GreensOnlineTurn();
    ScriptDice({6, 6, 6});
    const GameState before = m_window->Game().State();
    Press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "Hallo 1 2");
    Press(Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(Throws(), 0);
    QCOMPARE(m_window->Game().State().g_turn, before.g_turn);
    QCOMPARE(m_window->Game().Cells().Die(kGreen), 0);
    QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
    if (chat.isEmpty()) {
        QCOMPARE(m_ui->boxes.size(), std::size_t(1));
        QVERIFY(m_ui->boxes[0].text.startsWith("Du bist an keinem Netzwerkspiel beteiligt."));
        QCOMPARE(m_window->ChatInput()->text(), QString("Hallo 1 2"));
    } else {
        QVERIFY2(m_window->ChatView()->toPlainText().endsWith(chat),
                 qPrintable(m_window->ChatView()->toPlainText()));
        QVERIFY(m_window->ChatInput()->text().isEmpty());
    }
    // The keypad's Enter is the same key.
    m_window->ChatInput()->setText("nochmal");
    QTest::keyClick(m_window->ChatInput(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Throws(), 0);
}

// With real boxes: the Return that closes the box the chat line opened reaches nothing else either.
void TestKeyboard::returnClosingABoxFromTheChatLineThrowsNothing() {
    CQtUserInterface ui;
    CGameDlg window(ui, CSettings{}, m_dir->path());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Game().SetDieSource([] { return 6; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.ChatInput());
    for (int n = 0; n < 3; ++n) {
        QTest::keyClicks(window.ChatInput(), "ohne Netz");
        QTest::keyPress(window.ChatInput(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        QTest::keyRelease(window.ChatInput(), Qt::Key_Return);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QWidget* button = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyPress(button, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The key comes up where the focus goes back to once the window is active again.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(QApplication::focusWidget(), window.ChatInput());
        QTest::keyRelease(window.ChatInput(), Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(window.Game().State().g_throwCount, (std::array<std::uint16_t, 4>{}));
        QVERIFY(window.Game().State().g_firstThrowPending);
        window.ChatInput()->clear();
    }
    QCOMPARE(QApplication::focusWidget(), window.ChatInput());
}

// Whatever is typed into the chat line while a piece waits to be moved: nothing throws or moves, and
// the status line says where the keys are.
void TestKeyboard::typingInTheChatLineNeverPlays() {
    ScriptDice({6, 4, 6, 6});
    Press(Qt::Key_Space);
    Press(Qt::Key_Space);
    QApplication::processEvents();
    QVERIFY(Status().contains("Rot: eine Figur ziehen (4)"));
    const auto pieces = Pieces();
    const int throws = Throws();
    Press(Qt::Key_Tab);
    for (int key :
         {Qt::Key_1, Qt::Key_2, Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
          Qt::Key_Home, Qt::Key_End, Qt::Key_3, Qt::Key_4, Qt::Key_Return, Qt::Key_Enter}) {
        Press(key);
        QApplication::processEvents();
    }
    QCOMPARE(Pieces(), pieces);
    QCOMPARE(Throws(), throws);
    QTRY_VERIFY(Status().startsWith("Die Tasten schreiben in die Chatzeile; Tab führt zum Brett."));
    Press(Qt::Key_Tab);
    QTRY_VERIFY(!Status().startsWith("Die Tasten schreiben"));
    Press(Qt::Key_1);
    QCOMPARE(m_window->Game().Cells().Piece(kRed, 0), 5);
}

// A turn's end in a network game moved the keys to the chat line, where the next Space typed a blank.
void TestKeyboard::aTurnEndingOnlineLeavesTheKeysWhereTheyAre() {
    GreensOnlineTurn();
    ScriptDice({2, 3, 4});
    for (int n = 0; n < 3; ++n) {
        Press(Qt::Key_Space);
        QApplication::processEvents();
    }
    QCOMPARE(m_window->Game().State().g_throwCount[kGreen], 3);
    QVERIFY(!m_window->Game().State().g_turn[kGreen]);
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
    QVERIFY(m_window->ChatInput()->text().isEmpty());
}

void TestKeyboard::pageKeysScrollTheChatFromTheChatLine() {
    for (int n = 0; n < 200; ++n)
        m_window->ChatView()->AppendLine(QString("Zeile %1").arg(n), Qt::black, true);
    QScrollBar* bar = m_window->ChatView()->verticalScrollBar();
    QTRY_COMPARE(bar->value(), bar->maximum());
    Press(Qt::Key_Tab);
    Press(Qt::Key_PageUp);
    QVERIFY(bar->value() < bar->maximum());
    Press(Qt::Key_PageDown);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
}

void TestKeyboard::menusOpenFromTheKeyboard() {
    QMenuBar* bar = m_window->menuBar();
    Press(Qt::Key_F10);
    // The menu may open only after some turns of the event loop, so the check is repeated until it
    // holds.
    QTRY_VERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction(), bar->actions().first());
    QTest::keyClick(bar->activeAction()->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!bar->activeAction() || !bar->activeAction()->menu()->isVisible());

    // Each title has a letter that no Alt key of the commands takes.
    QSet<QChar> letters;
    for (QAction* entry : bar->actions()) {
        // For a title such as "&X" this gives Alt+X, the form in which a command's shortcut can be
        // compared with it.
        const QKeySequence mnemonic = QKeySequence::mnemonic(entry->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(entry->text()));
        for (QAction* command : m_window->findChildren<QAction*>())
            if (command != entry)
                QVERIFY2(command->shortcut() != mnemonic, qPrintable(command->text()));
        letters.insert(entry->text()[entry->text().indexOf('&') + 1].toLower());
    }
    // A set drops duplicates, so the sizes match only if no two titles share a letter. Lower case
    // keeps "A" and "a" from counting as two.
    QCOMPARE(letters.size(), bar->actions().size());
    // The settings menu by its letter.
    Press(Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(bar->actions()[1]->menu()->isVisible());
}

void TestKeyboard::f10KicksBlueWhileThatIsEnabled() {
    // The command is enabled by hand, with no server open. F10 must then trigger it and leave the
    // menu bar alone, the reverse of the test before.
    m_window->Action(cmd::kKickBlue)->setEnabled(true);
    bool kicked = false;
    connect(m_window->Action(cmd::kKickBlue), &QAction::triggered, this, [&] { kicked = true; });
    Press(Qt::Key_F10);
    QVERIFY(kicked);
    QVERIFY(!m_window->menuBar()->activeAction());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
