// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The language: chosen by the setting or the desktop, German by default; the English window and its
// dialogs show no German text of their own; "Einstellungen > Sprache" switches at once and is stored.
#include "../net/netpeers.h"
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "common/listingstatus.h"
#include "lobby/aboutdialog.h"
#include "lobby/connectdialog.h"
#include "lobby/nickdialog.h"
#include "platform/language.h"
#include "shell/boardaccess.h"
#include "shell/chatview.h"
#include "shell/gamedlg.h"
#include "shell/placeholderlist.h"
#include "shell/rulesdialog.h"
#include "shell/savedgames.h"
#include "shell/statsdialog.h"
#include "shell/welcomepanel.h"
#include "shell/windowparts.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <memory>
#include <set>

using namespace tavo;
using namespace tavo::test;

namespace {

// The German texts of the translation that English shows otherwise, without key letters.
std::set<QString> GermanTexts() {
    // If the file can't be opened, the set comes back empty, and StillGerman() would then find
    // nothing in any window. The caller therefore checks the size of the set before relying on it.
    std::set<QString> german;
    QFile file(QStringLiteral(TAVO_GAME_TS));
    if (!file.open(QIODevice::ReadOnly))
        return german;
    QXmlStreamReader xml(&file);
    // Holds the text of the last source element until its translation element arrives, so the loop
    // relies on the source standing before its translation, as it does in a Qt translation file.
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // readElementText() moves the reader on to the closing tag and can be read once per
        // element, so the name is tested first. A pair with equal texts, such as a name spelled
        // alike in both languages, is left out, since finding it in the English window proves
        // nothing.
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && xml.readElementText() != source)
            german.insert(QString(source).remove('&').trimmed());
    }
    return german;
}

// Every text a person reads in the widget and its children: titles, labels, buttons, headers, menus.
QStringList ShownTexts(const QWidget& top) {
    // findChildren() goes down through all levels and also returns hidden widgets, so panels not
    // on view are covered as well. The texts are collected raw, with their key letters;
    // StillGerman() strips those when it compares.
    QStringList texts{top.windowTitle()};
    for (const QLabel* label : top.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : top.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* box : top.findChildren<QGroupBox*>())
        texts << box->title();
    // Column headers belong to the tree's header item and are not widgets of their own, so they
    // are read column by column. The rows below are not collected.
    for (const QTreeWidget* tree : top.findChildren<QTreeWidget*>())
        for (int column = 0; column < tree->columnCount(); ++column)
            texts << tree->headerItem()->text(column);
    for (const QAction* action : top.findChildren<QAction*>())
        texts << action->text();
    for (const QLineEdit* edit : top.findChildren<QLineEdit*>())
        texts << edit->placeholderText();
    // Texts are compared whole, so a placeholder of several lines is split and each line is looked
    // up by itself.
    for (const CPlaceholderList* list : top.findChildren<CPlaceholderList*>())
        texts << list->Placeholder().split('\n');
    // What a screen reader says of them, and what the mouse shows over them.
    for (const QWidget* widget : top.findChildren<QWidget*>())
        texts << widget->accessibleName() << widget->accessibleDescription() << widget->toolTip();
    return texts;
}

// Strips key letters and outer blanks just as GermanTexts() does; the two must stay alike, or
// nothing would match. A text counts when it equals a German source as a whole. A sentence with a
// name or number filled in does not match its pattern, which is why the tests below also compare
// such sentences word for word.
QStringList StillGerman(const QWidget& top, const std::set<QString>& german) {
    QStringList found;
    for (const QString& text : ShownTexts(top))
        if (german.count(QString(text).remove('&').trimmed()))
            found << text;
    return found;
}

// Leaves the "&" marks in, so a comparison with the result also checks the key letter of each
// menu.
QString MenuTitles(const QMainWindow& window) {
    QStringList titles;
    for (const QAction* entry : window.menuBar()->actions())
        titles << entry->text();
    return titles.join(' ');
}

} // namespace

// The tests share one translation object, and a language applied by one of them stays in force
// until cleanup() applies German again. Each test builds its own window over its own temporary
// directory. Apart from the last one, they apply English before the window exists; the last one
// switches while the window is open.
class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void chosenLanguage_data();
    void chosenLanguage();
    void englishWindowAndDialogsShowNoGerman();
    void englishLinesOfTheRulesAndTheNetwork();
    void englishWelcomeSavedGamesAndALostConnection();
    void menuSwitchesAtOnceAndStoresTheChoice();
    void cleanup();

private:
    // Outlives the windows, which are local to the test functions, so its address can be lent to a
    // window for the language menu.
    CTranslations m_translations;
};

// QtTest runs this after each test function and each data row, also when a check has failed and
// left the function early. A failed English test therefore doesn't pass its language on to the
// next.
void TestLanguage::cleanup() {
    m_translations.Apply(Language::German);
}

// The language travels as an int, so that a failed comparison prints both numbers. A null setting
// stands for "nothing chosen" and leaves the decision to the desktop's list.
void TestLanguage::chosenLanguage_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("desktop");
    QTest::addColumn<int>("language");
    const int de = static_cast<int>(Language::German);
    const int en = static_cast<int>(Language::English);
    QTest::newRow("German desktop") << QString() << QStringList{"de-DE", "de"} << de;
    QTest::newRow("English desktop") << QString() << QStringList{"en-GB", "en"} << en;
    // The desktop may write the region with an underscore or a hyphen; both forms must lead to the
    // language in front of it.
    QTest::newRow("US English") << QString() << QStringList{"en_US"} << en;
    QTest::newRow("C locale") << QString() << QStringList{"C"} << de;
    QTest::newRow("no languages") << QString() << QStringList{} << de;
    // The list is read in order and unknown languages are skipped. With "fr-FR", "fr" nothing is
    // left and German applies; in the next row "fr-FR" is passed over and "en-US" gives English.
    QTest::newRow("French: German, the default") << QString() << QStringList{"fr-FR", "fr"} << de;
    QTest::newRow("French, then English") << QString() << QStringList{"fr-FR", "en-US"} << en;
    // The first known language wins, so "de-AT" decides and the later "en" no longer counts.
    QTest::newRow("Austrian before English") << QString() << QStringList{"de-AT", "en"} << de;
    // "enq" begins with "en" but is a different language code, so comparing the first two letters
    // would not be enough.
    QTest::newRow("not English: enq") << QString() << QStringList{"enq"} << de;
    QTest::newRow("chosen German on an English desktop") << "de" << QStringList{"en-US"} << de;
    QTest::newRow("chosen English on a German desktop") << "en" << QStringList{"de-DE"} << en;
    QTest::newRow("an unknown setting follows the desktop") << "fr" << QStringList{"en"} << en;
}

// Calls the choice directly with the row's values, so the result doesn't depend on the language of
// the machine the test runs on.
void TestLanguage::chosenLanguage() {
    QFETCH(QString, setting);
    QFETCH(QStringList, desktop);
    QFETCH(int, language);
    QCOMPARE(static_cast<int>(ChooseLanguage(setting, desktop)), language);
}

void TestLanguage::englishWindowAndDialogsShowNoGerman() {
    const std::set<QString> german = GermanTexts();
    // Guards the test against passing for nothing: with a missing or nearly empty translation
    // file, the searches below would find no German whatever the window showed. The path is
    // printed on failure.
    QVERIFY2(german.size() > 100, TAVO_GAME_TS);
    QVERIFY(m_translations.Apply(Language::English));
    CScriptedUserInterface ui;
    QTemporaryDir dir;
    CGameDlg window(ui, CSettings(), dir.path());
    window.show();
    QCOMPARE(MenuTitles(window), QString("Ga&me Se&ttings Netwo&rk So&unds Upd&ate He&lp"));
    QCOMPARE(window.Parts().StatusLine()->text(),
             QString("New game: whoever throws first begins (Space: Red)."));
    // Done before the dialogs are created. They become children of the window, and ShownTexts()
    // would otherwise collect their texts here too and blame the window for them.
    QVERIFY2(StillGerman(window, german).isEmpty(), qPrintable(StillGerman(window, german).join(" | ")));

    // Each dialog has the window as its parent and a unique_ptr as its owner. That works because
    // the vector is declared after the window and is destroyed before it: a deleted dialog leaves
    // its parent's list of children, so the window doesn't delete it again.
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<CStatsDlg>(window.Game(), ui, &window));
    dialogs.push_back(std::make_unique<CConnectDlg>(
        ui, CSettings(), [](auto) {}, &window));
    dialogs.push_back(std::make_unique<CAboutDlg>(ui, CSettings(), &window));
    dialogs.push_back(std::make_unique<CRulesDlg>(&window));
    // The same dialog class serves for a nickname and for a server name, so it is checked once
    // with each first label.
    for (const QString& label1 : {CNickDlg::kNicknameText.toString(), CNickDlg::kServerNameText.toString()}) {
        auto nick = std::make_unique<CNickDlg>(ui, CSettings(), &window);
        // The labels must be set before show(), because the dialog copies them into its widgets as
        // it opens.
        nick->m_label1 = label1;
        nick->m_label2 = CNickDlg::kPasswordText.toString();
        dialogs.push_back(std::move(nick));
    }
    // show() returns at once, unlike a modal run, so the texts can be read while the dialog is
    // open. The message of a failed check names the dialog and the texts that stayed German.
    for (const auto& dialog : dialogs) {
        dialog->show(); // the nickname dialog fills its labels as it opens
        const QStringList left = StillGerman(*dialog, german);
        QVERIFY2(left.isEmpty(), qPrintable(dialog->windowTitle() + ": " + left.join(" | ")));
        dialog->hide();
    }
    // The text of the rules is a single HTML document, which ShownTexts() doesn't collect, so its
    // start and one German word are checked directly.
    QVERIFY(CRulesDlg::RulesHtml().startsWith("<h2>Rules of the game</h2>"));
    QVERIFY(!CRulesDlg::RulesHtml().contains("Würfeln"));
}

// The rules core's chat runs and the network layer's lines, which know no Qt or are shared with
// tavo-server, reach the English window translated.
void TestLanguage::englishLinesOfTheRulesAndTheNetwork() {
    QVERIFY(m_translations.Apply(Language::English));
    CScriptedUserInterface ui;
    QTemporaryDir dir;
    CGameDlg window(ui, CSettings(), dir.path());
    window.Game().AnnounceLeft(kBlue);
    window.Game().AnnounceKickedBy(kRed, kBlue);
    // The default names stay "Spieler1" and "Spieler2" in English too; the sentence around them is
    // what gets translated. The lines are joined by a line break with none at the end.
    QCOMPARE(window.ChatView()->toPlainText(),
             QString("Spieler2 has left the game.\nSpieler1 was kicked by Spieler2."));
    // A listing with one local address. The first line gives the mode and the last one the
    // address, so front() and back() check both without fixing how many lines lie between.
    const std::vector<std::string> console =
        ListingLines({ListingStatus::Mode::Private, {{ListingStatus::Kind::Local, "127.0.0.1"}}});
    QCOMPARE(console.front(), std::string("STATUS: SERVER -> MODE: [private]"));
    QCOMPARE(console.back(), std::string(" -> IP#1   [Local]:     127.0.0.1"));
    CFakeLookup lookup;
    window.Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port, so the test doesn't collide with a server already
    // running on the machine.
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(window.Parts().OpenServer(options));
    window.Server()->ToggleLockAnonymous();
    // Opening the server may have written lines of its own, so only the end of the chat is
    // compared.
    QVERIFY(window.ChatView()->toPlainText().endsWith("The game has been locked for anonymous players."));
    // The board and its die buttons as a screen reader reads them.
    QCOMPARE(FieldText(window.Game().State(), window.Game().Cells(), StartField(kRed), -1),
             QString("Field 1, start field of Red: empty"));
    // Indices count from 0 and the spoken text from 1: house slot 1 of blue is read out as "place
    // 2", and the piece standing there as "piece 2".
    QCOMPARE(FieldText(window.Game().State(), window.Game().Cells(), HouseSlot(kBlue, 1), -1),
             QString("House of Blue, place 2: Blue, piece 2"));
    QCOMPARE(window.DieButton(kGreen)->accessibleName(), QString("Throw for green"));
}

// The first screen, the saved games and a lost connection speak English too.
void TestLanguage::englishWelcomeSavedGamesAndALostConnection() {
    QVERIFY(m_translations.Apply(Language::English));
    QTemporaryDir dir;
    {
        // The first window lives in a block of its own, so it is gone before the second one starts
        // in the same directory and finds the saved game there.
        CScriptedUserInterface ui;
        CGameDlg before(ui, CSettings(), dir.path());
        before.show();
        CWelcomePanel* welcome = before.Parts().WelcomePanel();
        // The panel comes into view after show() has returned, once events are handled, so the
        // check is repeated for a while.
        QTRY_VERIFY(welcome->isVisible());
        QCOMPARE(welcome->PlayersText(),
                 QString("Playing: Red: Person, Blue: Person, Yellow: Person, Green: Person"));
        QCOMPARE(welcome->AgainstComputerButton()->text(), QString("Play against the computer"));
        QCOMPARE(welcome->PlayersButton()->text(), QString("Players/Statistics... (Alt+S)"));
        QCOMPARE(before.Action(cmd::kUndoMove)->text(), QString("Undo move"));
        QCOMPARE(before.Action(cmd::kSaveGame)->text(), QString("Save game..."));
        QCOMPARE(before.Action(cmd::kLoadGame)->text(), QString("Load game..."));
        // The text is built without any damaged file: the error is put together by hand with the
        // entry "turn". Of the full path, the message shows the file name alone.
        QCOMPARE(
            SaveProblemText({SaveFileError::MissingKey, 0, "turn", 0}, dir.filePath("a.tavo")),
            QString("\"a.tavo\" is damaged: the entry \"turn\" is missing.\n\nThe game in progress stays as "
                    "it is."));
        // A throw starts the game, so that there is one in progress to keep; saving it has to come
        // second.
        before.Game().OnDiceRed();
        before.Parts().SavedGames().KeepForNextStart();
    }
    CScriptedUserInterface ui;
    // One scripted answer, for the offer to continue. Saying No leaves the window with a new game
    // for the connection test below.
    ui.answers = {MsgAnswer::No};
    CGameDlg window(ui, CSettings(), dir.path());
    window.show();
    QTRY_COMPARE(ui.boxes.size(), std::size_t(1));
    QCOMPARE(ui.boxes[0].text,
             QString("The game from last time is not over yet. Would you like to continue it?"));

    // A server that never answers: the offer's deadline takes the connection for lost.
    QTcpServer silent;
    // The system completes the TCP connection for a listening socket, so the client gets through,
    // but nothing here ever sends it a reply. That leaves the deadline as the one thing that can
    // end the wait.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    window.Parts().ConnectTo(QHostAddress::LocalHost, silent.serverPort());
    QVERIFY(window.Client());
    // Cuts the waiting time to 200 ms. The 30 seconds below are merely the upper limit for a slow
    // machine.
    window.Client()->SetDeadlines(200, 200);
    QTRY_COMPARE_WITH_TIMEOUT(window.Client()->GetState(), net::CGameClient::State::Closed, 30000);
    QVERIFY2(window.ChatView()->toPlainText().endsWith("The connection to the server was lost."),
             qPrintable(window.ChatView()->toPlainText()));
    // The box may follow the closed state a little later, hence the repeated check. It is the
    // second one, after the offer to continue the saved game.
    QTRY_COMPARE(ui.boxes.size(), std::size_t(2));
    QCOMPARE(ui.boxes[1].caption, QString("TAVO [Online game]"));
    QCOMPARE(ui.boxes[1].text,
             QString("The connection to the server was lost.\n\nDo you want to connect to the "
                     "server again under the same name?"));
    window.Parts().RefreshStatus();
    QCOMPARE(
        window.Parts().StatusLine()->text(),
        QString("The connection to the server was lost. \"Game > New\" begins a game on this computer."));
    // A click on a die after the connection is lost must explain itself in the status line.
    window.Parts().DieButton(kRed)->click();
    QVERIFY(window.Parts().StatusLine()->text().startsWith("The game is interrupted."));
}

void TestLanguage::menuSwitchesAtOnceAndStoresTheChoice() {
    qunsetenv("TAVO_LANGUAGE"); // the tests' own German
    QTemporaryDir dir;
    const QString file = dir.filePath("tavo.conf");
    {
        // QSettings writes its changes at the latest when it is destroyed. The block ends its life
        // before CSettings::Load() reads the file.
        QSettings before(file, QSettings::IniFormat);
        // A key that has nothing to do with the language; further down it shows that storing the
        // choice leaves other entries alone.
        before.setValue("home_page", "https://tavo.example/");
    }
    QVERIFY(m_translations.Apply(Language::German));
    CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings::Load(file), dir.path());
    // Lends the window the test's own translation object, so that the menu commands switch the
    // same object that cleanup() sets back.
    window.Parts().SetTranslations(&m_translations);
    window.show();
    QCOMPARE(MenuTitles(window), QString("Sp&iel Einste&llungen Netzwe&rk So&unds Upd&ate Hil&fe"));
    // The file has no language entry yet, and that state is shown as following the desktop.
    QVERIFY(window.Action(cmd::kLanguageDesktop)->isChecked());

    // From here on the window is already built with German texts, so each check below shows that a
    // text is fetched anew and not just chosen at creation.
    window.OnCommand(cmd::kLanguageEnglish);
    // Parts of the window take the new language once events are handled, so these comparisons are
    // repeated until they hold or time out.
    QTRY_COMPARE(MenuTitles(window), QString("Ga&me Se&ttings Netwo&rk So&unds Upd&ate He&lp"));
    QCOMPARE(window.Action(cmd::kLanguageEnglish)->text(), QString("English"));
    QCOMPARE(window.Action(cmd::kGameNew)->text(), QString("New"));
    QTRY_COMPARE(window.Parts().StatusLine()->text(),
                 QString("New game: whoever throws first begins (Space: Red)."));
    // The first screen and the places' hints too.
    QCOMPARE(window.Parts().WelcomePanel()->AgainstComputerButton()->text(),
             QString("Play against the computer"));
    QTRY_COMPARE(window.Parts().WelcomePanel()->PlayersText(),
                 QString("Playing: Red: Person, Blue: Person, Yellow: Person, Green: Person"));
    QCOMPARE(window.ChatInput()->placeholderText(), QString("Chat line: type, and send with Return"));
    QVERIFY(window.Action(cmd::kLanguageEnglish)->isChecked());
    QVERIFY(!window.Action(cmd::kLanguageDesktop)->isChecked());
    // Reads the value through a fresh QSettings object, so the check doesn't rest on what the
    // window remembers.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("language").toString(), QString("en"));
    // The rest of the file stays.
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("home_page").toString(),
             QString("https://tavo.example/"));
    // The switch takes effect without asking the user anything or calling for a restart.
    QVERIFY(ui.boxes.empty());

    // Switching back shows that the German texts return in full and that the stored value is
    // replaced, not just written once.
    window.OnCommand(cmd::kLanguageGerman);
    QTRY_COMPARE(MenuTitles(window), QString("Sp&iel Einste&llungen Netzwe&rk So&unds Upd&ate Hil&fe"));
    QCOMPARE(window.Action(cmd::kGameNew)->text(), QString("Neu"));
    QTRY_COMPARE(window.Parts().StatusLine()->text(),
                 QString("Neues Spiel: Wer zuerst würfelt, beginnt (Leertaste: Rot)."));
    QTRY_COMPARE(window.Parts().WelcomePanel()->PlayersText(),
                 QString("Es spielen: Rot: Mensch, Blau: Mensch, Gelb: Mensch, Grün: Mensch"));
    QCOMPARE(window.ChatInput()->placeholderText(),
             QString("Chatzeile: schreiben, mit der Eingabetaste senden"));
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("language").toString(), QString("de"));

    // Back to the desktop's: the key leaves the file.
    window.OnCommand(cmd::kLanguageDesktop);
    // Following the desktop is stored as a missing key, not as a value of its own. The texts are
    // not compared here, since they depend on the language of the machine.
    QVERIFY(!QSettings(file, QSettings::IniFormat).contains("language"));
    QVERIFY(window.Action(cmd::kLanguageDesktop)->isChecked());
}

// Makes a main() with a QApplication, which the widgets need. The moc include below is required
// because the class with Q_OBJECT stands in this source file and not in a header.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
