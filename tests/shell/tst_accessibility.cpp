// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game through Qt's accessibility interfaces, as a screen reader meets it: every control with a
// name and a role, the die buttons, the board's fields with what stands on them, the status line as a
// status bar whose changes are sent, the piece the arrow keys choose as the focus, and a whole game
// played from the keyboard by what those interfaces say alone.
#include "../support/scripteduserinterface.h"
#include "game/die.h"
#include "game/gamesetup.h"
#include "lobby/aboutdialog.h"
#include "lobby/connectdialog.h"
#include "lobby/nickdialog.h"
#include "lobby/servicedialog.h"
#include "shell/gamedlg.h"
#include "shell/rulesdialog.h"
#include "shell/statsdialog.h"
#include "shell/windowparts.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <vector>

using namespace tavo;
using namespace tavo::test;

namespace {

// What the update handler saw: the event, its object and child, and for text changes the new text.
struct Seen {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString text;
};
std::vector<Seen> g_seen;

void Record(QAccessibleEvent* event) {
    QString text;
    if (event->type() == QAccessible::TextUpdated)
        text = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    g_seen.push_back({event->type(), event->object(), event->child(), text});
}

// Controls a person works with: each needs a name a screen reader can say.
bool Interactive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::Cell:
    case QAccessible::StatusBar:
    case QAccessible::Link:
    case QAccessible::Pane:
        return true;
    default:
        return false;
    }
}

void Unnamed(QAccessibleInterface* iface, const QString& path, QStringList& found, int depth = 0) {
    if (!iface || depth > 12)
        return;
    const QString here = path + '/' + QString::number(iface->role(), 16);
    if (!iface->state().invisible && Interactive(iface->role()) &&
        iface->text(QAccessible::Name).trimmed().isEmpty())
        found << here + (iface->object() ? ' ' + iface->object()->objectName() + ' ' +
                                               iface->object()->metaObject()->className()
                                         : QString());
    // Item views answer for their rows; their own name is what counts here.
    if (iface->role() == QAccessible::List || iface->role() == QAccessible::Tree)
        return;
    for (int n = 0; n < iface->childCount(); ++n)
        Unnamed(iface->child(n), here, found, depth + 1);
}

QAccessibleInterface* Board(CGameDlg& window) {
    return QAccessible::queryAccessibleInterface(window.ClientArea());
}

// The board's field children, after the controls on the board.
QAccessibleInterface* Field(CGameDlg& window, int n) {
    QAccessibleInterface* board = Board(window);
    return board->child(board->childCount() - 72 + n);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyControlHasANameAndRole();
    void dieButtons();
    void boardFieldsSayWhatStandsOnThem();
    void statusLineIsAStatusBarThatTellsItsChanges();
    void chosenPieceGetsTheFocus();
    void keysStayWithTheBoardWhileAFieldHasTheFocus();
    void wholeGameByWhatAScreenReaderHears();

private:
    void Press(int key) { QTest::keyClick(m_window->ClientArea(), static_cast<Qt::Key>(key)); }
    // Red to move by 4 with two pieces out: field 3 (capturing blue on 7) or field 20.
    void TwoPiecesToChoose();
    QString Status() {
        return QAccessible::queryAccessibleInterface(m_window->Parts().StatusLine())->text(QAccessible::Name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedUserInterface> m_ui;
    std::unique_ptr<CGameDlg> m_window;
};

// As Qt's own tests do: the platform's accessibility switched on, as a screen reader would.
void TestAccessibility::initTestCase() {
    QAccessible::installUpdateHandler(Record);
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void TestAccessibility::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<CScriptedUserInterface>();
    m_window = std::make_unique<CGameDlg>(*m_ui, CSettings{}, m_dir->path());
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    g_seen.clear();
}

void TestAccessibility::cleanup() {
    m_window.reset();
    m_ui.reset();
}

void TestAccessibility::everyControlHasANameAndRole() {
    QStringList unnamed;
    Unnamed(QAccessible::queryAccessibleInterface(m_window.get()), "window", unnamed);
    std::vector<std::unique_ptr<QDialog>> dialogs;
    CSettings settings;
    dialogs.push_back(std::make_unique<CStatsDlg>(m_window->Game(), *m_ui, m_window.get()));
    dialogs.push_back(std::make_unique<CConnectDlg>(
        *m_ui, settings, [](auto) {}, m_window.get()));
    dialogs.push_back(std::make_unique<CAboutDlg>(*m_ui, settings, m_window.get()));
    dialogs.push_back(std::make_unique<CRulesDlg>(m_window.get()));
    dialogs.push_back(std::make_unique<COnlineServiceDlg>(*m_ui, settings, m_window.get()));
    auto nick = std::make_unique<CNickDlg>(*m_ui, settings, m_window.get());
    nick->m_label2 = CNickDlg::kPasswordText.toString();
    dialogs.push_back(std::move(nick));
    for (const auto& dialog : dialogs) {
        dialog->show();
        Unnamed(QAccessible::queryAccessibleInterface(dialog.get()), dialog->windowTitle(), unnamed);
        dialog->hide();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));

    // The registration link is a link a screen reader can follow.
    CSettings withPage;
    withPage.Set(setting::kRegistrationPage, "https://tavo.example/register");
    CConnectDlg connect(
        *m_ui, withPage, [](auto) {}, m_window.get());
    connect.show();
    QAccessibleInterface* link = nullptr;
    for (QWidget* child : connect.findChildren<QWidget*>())
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child);
            iface && iface->role() == QAccessible::Link)
            link = iface;
    QVERIFY(link);
    QCOMPARE(link->text(QAccessible::Name), QString("Zur Registrierung"));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_ui->urls.size(), std::size_t(1));
    QCOMPARE(m_ui->urls[0], QUrl("https://tavo.example/register"));
}

void TestAccessibility::dieButtons() {
    const QStringList names{"Rot würfeln", "Blau würfeln", "Gelb würfeln", "Grün würfeln"};
    for (int c = 0; c < 4; ++c) {
        QAccessibleInterface* die = QAccessible::queryAccessibleInterface(m_window->DieButton(c));
        QCOMPARE(die->role(), QAccessible::PushButton);
        QCOMPARE(die->text(QAccessible::Name), names[c]);
        QCOMPARE(die->text(QAccessible::Description), QString("wartet"));
        QVERIFY(die->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Pressed as a screen reader presses it: the throw is made, and its face is told.
    m_window->Game().SetDieSource([] { return 4; });
    QAccessible::queryAccessibleInterface(m_window->DieButton(kRed))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(m_window->Game().State().g_throwCount[kRed], 1);
    QTRY_COMPARE(
        QAccessible::queryAccessibleInterface(m_window->DieButton(kRed))->text(QAccessible::Description),
        QString("hat eine 4 gewürfelt"));
}

void TestAccessibility::boardFieldsSayWhatStandsOnThem() {
    QAccessibleInterface* board = Board(*m_window);
    QCOMPARE(board->role(), QAccessible::Pane);
    QCOMPARE(board->text(QAccessible::Name), QString("Spielbrett"));
    QVERIFY(board->text(QAccessible::Description).startsWith("Neues Spiel: Wer zuerst würfelt"));
    QVERIFY(board->childCount() > 72);
    QCOMPARE(Field(*m_window, 0)->text(QAccessible::Name), QString("Feld 1, Startfeld von Rot: leer"));
    QCOMPARE(Field(*m_window, 13)->text(QAccessible::Name), QString("Feld 14: leer"));
    QCOMPARE(Field(*m_window, 40)->text(QAccessible::Name), QString("Haus von Rot, Platz 1: Rot, Figur 1"));
    QCOMPARE(Field(*m_window, 40 + 8 + 7)->text(QAccessible::Name), QString("Ziel von Blau, Feld 4: leer"));
    QCOMPARE(Field(*m_window, 0)->role(), QAccessible::Cell);
    QVERIFY(Field(*m_window, 0)->rect().isValid());
    QCOMPARE(board->indexOfChild(Field(*m_window, 5)), board->childCount() - 72 + 5);
    QCOMPARE(Field(*m_window, 5)->parent(), board);
    // The point of a field finds it.
    QCOMPARE(
        board->childAt(Field(*m_window, 13)->rect().center().x(), Field(*m_window, 13)->rect().center().y()),
        Field(*m_window, 13));

    CGameSetup::Cells(m_window->Game()).SetPiece(kBlue, 2, 14);
    CGameSetup::Cells(m_window->Game()).SetPiece(kYellow, 1, 230);
    QCOMPARE(Field(*m_window, 13)->text(QAccessible::Name), QString("Feld 14: Blau, Figur 3"));
    QCOMPARE(Field(*m_window, 40 + 8 + 2)->text(QAccessible::Name), QString("Haus von Blau, Platz 3: leer"));
    QCOMPARE(Field(*m_window, 40 + 16 + 6)->text(QAccessible::Name),
             QString("Ziel von Gelb, Feld 3: Gelb, Figur 2"));
}

void TestAccessibility::statusLineIsAStatusBarThatTellsItsChanges() {
    QLabel* line = m_window->Parts().StatusLine();
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(line);
    QCOMPARE(status->role(), QAccessible::StatusBar);
    QCOMPARE(status->text(QAccessible::Name), line->text());
    QVERIFY(status->textInterface());
    QCOMPARE(status->textInterface()->text(0, status->textInterface()->characterCount()), line->text());

    m_window->Game().SetDieSource([] { return 3; });
    g_seen.clear();
    QTest::mouseClick(m_window->DieButton(kRed), Qt::LeftButton);
    QTRY_VERIFY(line->text() != QString("Neues Spiel: Wer zuerst würfelt, beginnt (Leertaste: Rot)."));
    const QString now = line->text();
    QVERIFY2(now.contains("Rot"), qPrintable(now));
    const auto sent = [&](QAccessible::Event type, QObject* object, const QString& text = {}) {
        return std::any_of(g_seen.begin(), g_seen.end(), [&](const Seen& s) {
            return s.type == type && s.object == object && (text.isEmpty() || s.text == text);
        });
    };
    QVERIFY(sent(QAccessible::TextUpdated, line, now));
    QVERIFY(sent(QAccessible::NameChanged, line));
    QVERIFY(sent(QAccessible::DescriptionChanged, m_window->ClientArea()));
    QCOMPARE(status->text(QAccessible::Name), now);
}

void TestAccessibility::TwoPiecesToChoose() {
    auto& cells = CGameSetup::Cells(m_window->Game());
    m_window->Game().SetDieSource([] { return 4; });
    Press(Qt::Key_Space); // red opens the game with a 4, all at home: two more tries
    cells.SetPiece(kRed, 0, 3);
    cells.SetPiece(kRed, 2, 20);
    cells.SetPiece(kBlue, 0, 7);
    Press(Qt::Key_Space);
    QTRY_VERIFY2(Status().contains("eine Figur ziehen (4)"), qPrintable(Status()));
}

// A position in which red must pick one of two pieces; the arrow keys move the focus to them.
void TestAccessibility::chosenPieceGetsTheFocus() {
    TwoPiecesToChoose();
    QCOMPARE(Field(*m_window, 2)->text(QAccessible::Name),
             QString("Feld 3: Rot, Figur 1, zieht nach Feld 7, schlägt Blau"));
    QCOMPARE(Field(*m_window, 19)->text(QAccessible::Name),
             QString("Feld 20: Rot, Figur 3, zieht nach Feld 24"));

    g_seen.clear();
    Press(Qt::Key_Right);
    const auto focused = [&] {
        for (auto s = g_seen.rbegin(); s != g_seen.rend(); ++s)
            if (s->type == QAccessible::Focus && s->object == m_window->ClientArea())
                return Board(*m_window)->child(s->child);
        return static_cast<QAccessibleInterface*>(nullptr);
    };
    QVERIFY(focused());
    QCOMPARE(focused(), Field(*m_window, 2));
    QVERIFY(Field(*m_window, 2)->state().focused);
    Press(Qt::Key_Right);
    QCOMPARE(focused(), Field(*m_window, 19));
    QVERIFY(!Field(*m_window, 2)->state().focused);

    // A screen reader's press on a field is the click on it; the fields that changed say so.
    g_seen.clear();
    Field(*m_window, 2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_window->Game().Cells().Piece(kRed, 0), 7);
    const int first = Board(*m_window)->childCount() - 72;
    const auto renamed = [&](int n) {
        return std::any_of(g_seen.begin(), g_seen.end(), [&](const Seen& s) {
            return s.type == QAccessible::NameChanged && s.object == m_window->ClientArea() &&
                   s.child == first + n;
        });
    };
    QTRY_VERIFY(renamed(6));
    QVERIFY(renamed(2));
    QVERIFY(!renamed(30));
    QCOMPARE(m_window->Game().Cells().Piece(kBlue, 0), 0);
    QCOMPARE(Field(*m_window, 6)->text(QAccessible::Name), QString("Feld 7: Rot, Figur 1"));
}

// Keys chosen by what the status line and the fields say, never by the cells or the pixels.
void TestAccessibility::wholeGameByWhatAScreenReaderHears() {
    m_window->Game().SetDieSource(CRandomDie(20260526));
    static const QRegularExpression mayMove(QStringLiteral("Figur (\\d), zieht nach"));
    int presses = 0;
    int moves = 0;
    for (; presses < 20000 && !Status().startsWith("Spiel zu Ende"); ++presses) {
        QApplication::processEvents();
        if (!Status().contains("eine Figur ziehen")) {
            Press(Qt::Key_Space);
            continue;
        }
        int digit = 0;
        for (int n = 0; n < 72 && digit == 0; ++n) {
            const QRegularExpressionMatch match = mayMove.match(Field(*m_window, n)->text(QAccessible::Name));
            if (match.hasMatch())
                digit = match.captured(1).toInt();
        }
        QVERIFY2(digit > 0, qPrintable(Status()));
        Press(Qt::Key_0 + digit);
        ++moves;
    }
    QVERIFY2(Status().startsWith("Spiel zu Ende"), qPrintable(Status()));
    QVERIFY(moves > 40);
}

// The focus a screen reader follows is a field's, but the keys stay with the board widget: the next
// key, sent where the keys really go, moves the piece that was read out, and Tab still leads on.
void TestAccessibility::keysStayWithTheBoardWhileAFieldHasTheFocus() {
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
    TwoPiecesToChoose();
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    QVERIFY(Field(*m_window, 19)->state().focused);
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
    QVERIFY(m_window->ClientArea()->hasFocus());
    key(Qt::Key_Return);
    QCOMPARE(m_window->Game().Cells().Piece(kRed, 2), 24);
    QCOMPARE(m_window->Game().Cells().Piece(kRed, 0), 3);
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_window->ChatInput());
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_window->ClientArea());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
