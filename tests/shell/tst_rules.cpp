// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules page: when "Hilfe" and F1 show it, what it covers, and its picture of the board.
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "game/board.h"
#include "lobby/aboutdialog.h"
#include "lobby/lobbyids.h"
#include "shell/gamedlg.h"
#include "shell/rulesdialog.h"
#include "shell/windowparts.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace tavo;
using namespace tavo::test;

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void whatHelpShows_data();
    void whatHelpShows();
    void thePageCoversTheGame();
    void thePictureShowsTheBoardAndItsPieces();
};

// key: "Hilfe" from the menu, or F1. helpPage: the setting. opens: whether the system opens it.
void TestRules::whatHelpShows_data() {
    QTest::addColumn<bool>("byF1");
    QTest::addColumn<QString>("helpPage");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Hilfe without a help page") << false << "" << true << "Spielregeln";
    QTest::newRow("Hilfe with a help page")
        << false << "https://tavo.example/help.php" << true << "Hilfe/Info";
    QTest::newRow("Hilfe, the help page fails to open")
        << false << "https://tavo.example/help.php" << false << "Hilfe/Info, Spielregeln, Hilfe/Info";
    QTest::newRow("F1 with a help page") << true << "https://tavo.example/help.php" << true << "Spielregeln";
}

void TestRules::whatHelpShows() {
    QFETCH(bool, byF1);
    QFETCH(QString, helpPage);
    QFETCH(bool, opens);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    CScriptedUserInterface ui;
    ui.openUrlResult = opens;
    CSettings settings;
    settings.Set(setting::kHomePage, "https://tavo.example/");
    settings.Set(setting::kHelpPage, helpPage);
    CGameDlg window(ui, settings, dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Answers each dialog as it comes up: the help link of the about box once, then closing.
    QStringList titles;
    bool clicked = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || (!titles.isEmpty() && titles.last() == dialog->windowTitle() && !clicked))
            return;
        if (titles.isEmpty() || titles.last() != dialog->windowTitle())
            titles << dialog->windowTitle();
        if (qobject_cast<CAboutDlg*>(dialog) && !clicked) {
            clicked = true;
            // Outside this slot: the rules box runs a loop of its own, in which this timer must tick.
            QWidget* link = dialog->findChild<QWidget*>(QString::number(lobby::kHomePageLink));
            QTimer::singleShot(0, link, [link] { QTest::mouseClick(link, Qt::LeftButton); });
            return;
        }
        dialog->accept();
    });
    answer.start(10);
    if (byF1)
        QTest::keyClick(&window, Qt::Key_F1);
    else
        window.OnCommand(cmd::kHelp);
    QCOMPARE(titles.join(", "), shown);
}

void TestRules::thePageCoversTheGame() {
    CRulesDlg rules;
    const QString text = rules.Text()->toPlainText();
    for (const char* topic :
         {"Haus", "Startfeld", "Laufbahn", "Zielreihe", "Sechs", "drei Versuche", "Schlagen", "Millisekunden",
          "Server öffnen", "Verbinden mit Server...", "Spiel starten mit", "/connect ADRESSE", "/start N",
          "/k N", "/who", "/close", "Leertaste", "F10"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    const QImage picture =
        rules.Text()->document()->resource(QTextDocument::ImageResource, QUrl("board.png")).value<QImage>();
    QCOMPARE(picture.size(), CRulesDlg::BoardPicture().size());
}

// A field with a piece looks unlike an empty one, and the board unlike the bare background.
void TestRules::thePictureShowsTheBoardAndItsPieces() {
    const QImage picture = CRulesDlg::BoardPicture();
    const auto at = [&picture](int field) {
        const auto corner = g_fieldXY[field];
        const int size = IsTrackField(field) ? kTrackImageSize : kSmallImageSize;
        return picture.pixelColor(corner->x + size / 2, corner->y + size / 2);
    };
    const QColor background = picture.pixelColor(2, 2);
    QVERIFY(at(5) != background);
    QVERIFY(at(3) != at(5));                                   // red's piece
    QVERIFY(at(14) != at(15));                                 // blue's
    QVERIFY(at(HouseSlot(kRed, 0)) != at(HouseSlot(kRed, 1))); // red's first piece left its house
}

QTEST_MAIN(TestRules)
#include "tst_rules.moc"
