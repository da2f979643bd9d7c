// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing without a mouse: the board takes the keys, a whole local game is played by keys alone,
// each key's effect and refusal, the focus, F10 and the menu bar's mnemonics.
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "game/die.h"
#include "shell/gamedlg.h"
#include "shell/windowparts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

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
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
}

void TestKeyboard::cleanup() {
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
    QTest::newRow("space opens with red")
        << QList<int>{3} << QList<int>{Qt::Key_Space} << home << "Rot: noch 2 Würfe";
    QTest::newRow("return throws when no piece waits")
        << QList<int>{3, 2} << QList<int>{Qt::Key_Space, Qt::Key_Return} << home << "Rot: noch 1 Wurf";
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
    QTest::newRow("the only movable piece moves on return")
        << QList<int>{6, 3} << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_Enter}
        << QList<int>{4, 0, 0, 0} << "Blau würfelt";
    QTest::newRow("arrows choose, return moves the chosen piece")
        << QList<int>{6, 6, 6, 3} << QList<int>{Qt::Key_Space, Qt::Key_Space, Qt::Key_1,     Qt::Key_Space,
                                                Qt::Key_Space, Qt::Key_Left,  Qt::Key_Return}
        << QList<int>{7, 4, 0, 0} << "Blau würfelt";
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
    QCOMPARE(m_window->Game().State().g_throwCount[kRed], 0);
    QCOMPARE(m_window->ChatInput()->text(), " ");
    Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
    Press(Qt::Key_Space);
    QCOMPARE(m_window->Game().State().g_throwCount[kRed], 1);
}

void TestKeyboard::menusOpenFromTheKeyboard() {
    QMenuBar* bar = m_window->menuBar();
    Press(Qt::Key_F10);
    QTRY_VERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction(), bar->actions().first());
    QTest::keyClick(bar->activeAction()->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!bar->activeAction() || !bar->activeAction()->menu()->isVisible());

    // Each title has a letter that no Alt key of the commands takes.
    QSet<QChar> letters;
    for (QAction* entry : bar->actions()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(entry->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(entry->text()));
        for (QAction* command : m_window->findChildren<QAction*>())
            if (command != entry)
                QVERIFY2(command->shortcut() != mnemonic, qPrintable(command->text()));
        letters.insert(entry->text()[entry->text().indexOf('&') + 1].toLower());
    }
    QCOMPARE(letters.size(), bar->actions().size());
    // The settings menu by its letter.
    Press(Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(bar->actions()[1]->menu()->isVisible());
}

void TestKeyboard::f10KicksBlueWhileThatIsEnabled() {
    m_window->Action(cmd::kKickBlue)->setEnabled(true);
    bool kicked = false;
    connect(m_window->Action(cmd::kKickBlue), &QAction::triggered, this, [&] { kicked = true; });
    Press(Qt::Key_F10);
    QVERIFY(kicked);
    QVERIFY(!m_window->menuBar()->activeAction());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
