// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Games of one window alone through its menu: "Spiel speichern..." and "Spiel laden...", damaged
// and foreign files refused with nothing changed, "Zug zurücknehmen", and a game left open offered
// again at the next start.
#include "../net/netpeers.h"
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "game/die.h"
#include "game/savefile.h"
#include "shell/gamedlg.h"
#include "shell/savedgames.h"
#include "shell/windowparts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavo;
using namespace tavo::test;

namespace {

// Plays whole games through one window as its user would, by keys and commands, and checks what
// saving, loading, undoing and leaving do to the game. A scripted user interface stands in for
// dialogs: a test lays out file names and answers beforehand and reads back which dialogs and
// boxes came up. Each test starts with a fresh folder, interface and window; where a game has to
// travel, a second window with its own interface picks up the file. Snapshots taken before and
// after a step are the measure of whether the game changed.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The QFile closes at the end of the function, so the bytes are
// on disk before a window is told to read them.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The three members belong together: the folder is where the window keeps its autosave, and the
// window works on the interface by reference. They are declared so that destruction, in reverse
// order, takes the window first.
class TestSavedGames : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savedAndLoadedThroughTheMenu();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void loadingOverAGameInProgressAsks();
    void undoByTheMenuAndItsKey();
    void nothingOfThisInANetworkRole();
    void aGameLeftOpenIsOfferedAtTheNextStart_data();
    void aGameLeftOpenIsOfferedAtTheNextStart();
    void aDamagedAutosaveIsToldAndForgotten();
    void theLoadedLevelsTicked_data();
    void theLoadedLevelsTicked();

private:
    // The window is waited for until it is active, because key clicks meant for menu shortcuts
    // such as F2 or Ctrl+Z reach their action only in an active window.
    std::unique_ptr<CGameDlg> Open(CScriptedUserInterface& ui, const QString& dir) {
        auto window = std::make_unique<CGameDlg>(ui, CSettings{}, dir);
        window->show();
        window->activateWindow();
        // QVERIFY contains a plain "return;", which does not compile in a function that returns a
        // value; the lambda gives it a void function to leave.
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        return window;
    }
    // Red is a person, the computer plays the others; red throws and moves by keys until it has moved
    // `moves` times and may move again.
    void PlayRed(CGameDlg& window, int moves) {
        // Red is then the one colour that waits for keys, so the loop below only has to act when
        // it is red's turn.
        window.Parts().OnAgainstComputer();
        window.Game().SetComputerSpeed(1);
        window.Parts().RestartComputerTimer(1);
        int done = 0;
        // The bound "done <= moves" gives one more round after the last move: with moves = 2, done
        // reaches 2 and the loop goes on throwing until red may move a third time, then returns
        // without moving. The 5000 rounds stop a game that never gets there.
        for (int n = 0; n < 5000 && done <= moves; ++n) {
            // This wait also runs the event loop, and that is what lets the computer players take
            // their turns.
            QTRY_VERIFY_WITH_TIMEOUT(window.Parts().BoardKeys().ActingColour(Faces(window)) == kRed, 10000);
            // The die, the tries left and the status line must all agree, so callers get a state
            // in which the next key 1 to 4 can move a piece.
            if (done == moves && window.Game().Cells().Die(kRed) != 0 && window.Game().State().g_tries > 0 &&
                Status(window).contains("eine Figur ziehen"))
                return;
            if (Status(window).contains("eine Figur ziehen")) {
                // Not every piece can move with the number thrown. The keys are tried in turn
                // until the status line stops asking for a move, so one round makes one move.
                for (int k = Qt::Key_1; k <= Qt::Key_4 && Status(window).contains("eine Figur ziehen"); ++k)
                    QTest::keyClick(window.ClientArea(), static_cast<Qt::Key>(k));
                ++done;
            } else {
                // Red is to act but is not asked for a move, so it has to throw.
                QTest::keyClick(window.ClientArea(), Qt::Key_Space);
            }
        }
    }
    // The faces the window shows, by colour index, in the form ActingColour takes them.
    static std::array<int, 4> Faces(CGameDlg& w) {
        return {w.DieFace(0), w.DieFace(1), w.DieFace(2), w.DieFace(3)};
    }
    static QString Status(CGameDlg& w) { return w.Parts().StatusLine()->text(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CScriptedUserInterface> m_ui;
    std::unique_ptr<CGameDlg> m_window;
};

void TestSavedGames::init() {
    // Replacing the previous test's folder here deletes it, after cleanup has already taken down
    // the window that used it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<CScriptedUserInterface>();
    m_window = Open(*m_ui, m_dir->path());
    m_window->Game().SetDieSource(CRandomDie(31));
}

void TestSavedGames::cleanup() {
    // The window goes before the interface it refers to. A test may have reset it already;
    // resetting an empty pointer does nothing.
    m_window.reset();
    m_ui.reset();
}

void TestSavedGames::savedAndLoadedThroughTheMenu() {
    PlayRed(*m_window, 3);
    const GameSnapshot before = m_window->Game().Snapshot();
    const QString status = Status(*m_window);
    // Given without a suffix, so that the file read below under "mein Spiel.tavo" shows it was
    // added.
    m_ui->files = {m_dir->filePath("mein Spiel")};
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    QCOMPARE(m_ui->fileModes, std::vector<FileDialogMode>{FileDialogMode::Save});
    // The dialog opens in the window's own folder with a suggested name.
    QCOMPARE(m_ui->fileStarts, QStringList{m_dir->filePath("spiel.tavo")});
    QVERIFY(m_ui->boxes.empty());
    // The suffix is added; the file holds the game as it stands.
    const QByteArray text = Read(m_dir->filePath("mein Spiel.tavo"));
    QVERIFY(text.startsWith("TAVO-Spielstand 1\n"));
    const auto read = ReadSaveFile(text.toStdString());
    QVERIFY(std::holds_alternative<SaveGame>(read));
    // Reading the text back with the rules core and comparing whole snapshots covers pieces, dice
    // and turn in one step.
    QVERIFY(std::get<SaveGame>(read).game == before);

    // A folder of its own keeps the second window apart from anything the first one stores.
    QTemporaryDir elsewhere;
    CScriptedUserInterface ui;
    auto other = Open(ui, elsewhere.path());
    ui.files = {m_dir->filePath("mein Spiel.tavo")};
    QTest::keyClick(other.get(), Qt::Key_F3);
    QCOMPARE(ui.fileModes, std::vector<FileDialogMode>{FileDialogMode::Open});
    QVERIFY(ui.boxes.empty()); // an untouched game goes without a question
    QVERIFY(other->Game().Snapshot() == before);
    // The instruction of the moment; a note on what happened just before stays with the first window.
    QTRY_VERIFY2(status.endsWith(Status(*other)) && Status(*other).startsWith("Rot: eine Figur ziehen"),
                 qPrintable(Status(*other)));
    for (int c = 0; c < 4; ++c)
        QCOMPARE(other->DieFace(c), m_window->DieFace(c));
    // And it plays on from there, with the same die.
    QTest::keyClick(other->ClientArea(), Qt::Key_1);
    // Both windows get the same key on the same position. Equal pieces afterwards mean the loaded
    // die counts as thrown and is not thrown anew.
    QTest::keyClick(m_window->ClientArea(), Qt::Key_1);
    QVERIFY(other->Game().Snapshot().pieces == m_window->Game().Snapshot().pieces);
}

// What the player is told, with the game left as it was; the whole table of damages is the rules
// core's own test.
void TestSavedGames::refusedFilesChangeNothing_data() {
    QTest::addColumn<QByteArray>("file"); // "-" for none at all
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << QByteArray("-") << "„x.tavo“ kann nicht gelesen werden.";
    QTest::newRow("somebody else's") << QByteArray("GIF89a\x01\x00") << "„x.tavo“ ist kein TAVO-Spielstand.";
    // The expected message names the format and not the senseless board entry, so the number in
    // the first line is judged before the rest is read.
    QTest::newRow("a newer format")
        << QByteArray("TAVO-Spielstand 7\nboard=...\n")
        << "„x.tavo“ ist ein Spielstand einer neueren TAVO-Version (Format 7); diese "
           "Version liest Spielstände im Format 1.";
    // A valid file of an untouched game, from which the next two rows make their damaged ones.
    const std::string good = WriteSaveFile({GameSnapshot{}, {}});
    // Everything before "tries=" stays intact, which makes that entry the first one found missing.
    QTest::newRow("cut short") << QByteArray::fromStdString(good.substr(0, good.find("tries=")))
                               << "„x.tavo“ ist beschädigt: Die Angabe „tries“ fehlt.";
    QString twoOnOne = QString::fromStdString(good);
    // Two red pieces on field 7 while the first throw is no longer pending, so the pieces alone
    // are at odds. A replacement that finds nothing changes nothing, so these texts must match
    // what WriteSaveFile writes.
    twoOnOne.replace("red=0 0 0 0", "red=7 7 0 0").replace("first_throw=1", "first_throw=0");
    QTest::newRow("two pieces on one field")
        << twoOnOne.toUtf8()
        << "„x.tavo“ ist beschädigt: Die Angabe „red“ in Zeile 3 passt nicht zum übrigen Spiel; so kann kein "
           "Spiel stehen.";
}

void TestSavedGames::refusedFilesChangeNothing() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // One move made gives the test something to lose: a position, a status line and an undo step.
    PlayRed(*m_window, 1);
    const QString path = m_dir->filePath("x.tavo");
    if (file != "-")
        Write(path, file);
    const GameSnapshot before = m_window->Game().Snapshot();
    const QString status = Status(*m_window);
    m_ui->files = {path};
    m_window->OnCommand(cmd::kLoadGame);
    // One box only: the question whether to end the running game is not put for a file that cannot
    // be loaded anyway.
    QCOMPARE(m_ui->boxes.size(), std::size_t(1));
    QCOMPARE(m_ui->boxes[0].caption, QString("TAVO [Spiel laden]"));
    QCOMPARE(m_ui->boxes[0].icon, MsgIcon::Exclamation);
    QCOMPARE(m_ui->boxes[0].text, message + "\n\nDas laufende Spiel bleibt, wie es ist.");
    QVERIFY(m_window->Game().Snapshot() == before);
    QCOMPARE(Status(*m_window), status);
    QVERIFY(m_window->Game().CanUndo());
}

void TestSavedGames::loadingOverAGameInProgressAsks() {
    const QString path = m_dir->filePath("leer.tavo");
    Write(path, QByteArray::fromStdString(WriteSaveFile({GameSnapshot{}, {}})));
    PlayRed(*m_window, 1);
    const GameSnapshot before = m_window->Game().Snapshot();
    // The same file is chosen twice, once for each load; the answers are used in the same order,
    // first No, then Yes.
    m_ui->files = {path, path};
    m_ui->answers = {MsgAnswer::No, MsgAnswer::Yes};
    m_window->OnCommand(cmd::kLoadGame);
    QCOMPARE(m_ui->boxes.back().text, QString("Aktuelles Spiel wirklich beenden?"));
    QVERIFY(m_window->Game().Snapshot() == before);
    m_window->OnCommand(cmd::kLoadGame);
    // The empty game has replaced red's move, and the undo steps of the old game went with it.
    QCOMPARE(m_window->Game().Snapshot().pieces, GameSnapshot{}.pieces);
    QVERIFY(m_window->Game().State().g_firstThrowPending);
    QVERIFY(!m_window->Game().CanUndo());
}

void TestSavedGames::undoByTheMenuAndItsKey() {
    QAction* undo = m_window->Action(cmd::kUndoMove);
    QVERIFY(!undo->isEnabled());
    // Leaves two moves behind and red with a thrown die, about to make a third.
    PlayRed(*m_window, 2);
    QTRY_VERIFY(undo->isEnabled());
    const auto now = m_window->Game().Snapshot();
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    const auto back = m_window->Game().Snapshot();
    QVERIFY(back.pieces != now.pieces);
    // Undo goes back to the moment before red's last move, with the die already thrown, and not to
    // the computer's turns in between.
    QVERIFY(back.turn[kRed] && back.dice[kRed] != 0);
    QTRY_VERIFY(Status(*m_window).contains("Rot: eine Figur ziehen"));
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Two moves, two undos: what the computer played in between does not count as steps of its
    // own.
    QVERIFY(!m_window->Game().CanUndo());
    QTRY_VERIFY(!undo->isEnabled());
    // Typed in the chat line, the key undoes the typing, not a move.
    PlayRed(*m_window, 1);
    // Taken after the new move, so an undo that reached the game despite the focus in the chat
    // line would show up as a difference.
    const auto moved = m_window->Game().Snapshot();
    m_window->ChatInput()->setFocus();
    QTest::keyClicks(m_window->ChatInput(), "abc");
    QTest::keyClick(m_window->ChatInput(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_window->ChatInput()->text().isEmpty());
    QVERIFY(m_window->Game().Snapshot() == moved);
}

void TestSavedGames::nothingOfThisInANetworkRole() {
    // Makes an undo step, so that CanUndo being false further down is the doing of the server.
    PlayRed(*m_window, 1);
    CFakeLookup lookup;
    m_window->Parts().SetHostLookup(&lookup);
    net::ServerOptions options;
    options.bind = QHostAddress::LocalHost;
    options.gamePort = 0;
    options.infoPort = 0;
    QVERIFY(m_window->Parts().OpenServer(options));
    for (int id : {cmd::kSaveGame, cmd::kLoadGame, cmd::kUndoMove}) {
        QTRY_VERIFY(!m_window->Action(id)->isEnabled());
        // Calling the command directly goes past the disabled menu entry; the command itself has
        // to do nothing in this role.
        m_window->OnCommand(id);
    }
    QVERIFY(m_ui->fileModes.empty());
    QVERIFY(!m_window->Game().CanUndo());
    // The keys are tried once more with a network game running.
    m_window->Server()->StartGameWith(kGreen);
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_ui->fileModes.empty());
}

void TestSavedGames::aGameLeftOpenIsOfferedAtTheNextStart_data() {
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<bool>("takenUp");
    QTest::newRow("taken up") << true << true;
    QTest::newRow("declined") << true << false;
    QTest::newRow("nothing begun, nothing kept") << false << false;
}

void TestSavedGames::aGameLeftOpenIsOfferedAtTheNextStart() {
    QFETCH(bool, inProgress);
    QFETCH(bool, takenUp);
    if (inProgress)
        PlayRed(*m_window, 2);
    const GameSnapshot left = m_window->Game().Snapshot();
    const QString autosave = m_window->Parts().SavedGames().AutosavePath();
    QCOMPARE(autosave, m_dir->filePath("autosave.tavo"));
    // Lies ready for a question on closing.
    m_ui->answers = {MsgAnswer::Yes};
    m_window->close();
    QTRY_VERIFY(!m_window->isVisible());
    // The first window must be gone before the file is looked at and before a second window opens
    // on the same folder.
    m_window.reset();
    QCOMPARE(QFile::exists(autosave), inProgress);

    CScriptedUserInterface ui;
    ui.answers = {takenUp ? MsgAnswer::Yes : MsgAnswer::No};
    auto next = Open(ui, m_dir->path());
    if (!inProgress) {
        // The offer would have come with the first round of the event loop.
        for (int n = 0; n < 3; ++n)
            QCoreApplication::processEvents();
        QVERIFY(ui.boxes.empty());
        return;
    }
    // The offer comes from the event loop after the window is shown, hence the wait.
    QTRY_COMPARE(ui.boxes.size(), std::size_t(1));
    QCOMPARE(ui.boxes[0].text,
             QString("Das Spiel vom letzten Mal ist noch nicht zu Ende. Möchtest Du es fortsetzen?"));
    QCOMPARE(ui.boxes[0].icon, MsgIcon::Question);
    if (takenUp) {
        // The whole snapshot is compared, so the thrown die and the turn come back as well as the
        // pieces.
        QVERIFY(next->Game().Snapshot() == left);
        // Without a note on how the game differs from the empty one before it.
        QTRY_VERIFY2(Status(*next).startsWith("Rot: eine Figur ziehen"), qPrintable(Status(*next)));
        QVERIFY(QFile::exists(autosave)); // until the next leaving: a crash loses nothing
    } else {
        QVERIFY(next->Game().State().g_firstThrowPending);
        // Declining deletes the file, or the same question would come at each start.
        QVERIFY(!QFile::exists(autosave));
    }
}

void TestSavedGames::aDamagedAutosaveIsToldAndForgotten() {
    // The first line is right but red has three pieces instead of four. The window from init is
    // already open, so only the next one meets this file.
    Write(m_dir->filePath("autosave.tavo"), "TAVO-Spielstand 1\nred=1 2 3\n");
    CScriptedUserInterface ui;
    auto next = Open(ui, m_dir->path());
    QTRY_COMPARE(ui.boxes.size(), std::size_t(1));
    QVERIFY(ui.boxes[0].text.startsWith("Das Spiel vom letzten Mal kann nicht fortgesetzt werden."));
    // Deleted once told, so that the following start is not troubled by it again.
    QVERIFY(!QFile::exists(m_dir->filePath("autosave.tavo")));
    QVERIFY(next->Game().State().g_firstThrowPending);
}

void TestSavedGames::theLoadedLevelsTicked_data() {
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("ticked"); // 0: none
    using S = Strength;
    // Parentheses make four copies of one level; braces, as in the mixed row, would list the
    // elements themselves.
    QTest::newRow("all master") << QList<int>(4, int(S::kMaster)) << cmd::kStrengthMaster;
    QTest::newRow("all easy") << QList<int>(4, int(S::kEasy)) << cmd::kStrengthEasy;
    QTest::newRow("mixed") << QList<int>{int(S::kStrong), int(S::kStandard), int(S::kStandard),
                                         int(S::kMaster)}
                           << 0;
}

// The menu says the level the loaded game plays at, not the one chosen before loading.
void TestSavedGames::theLoadedLevelsTicked() {
    QFETCH(QList<int>, levels);
    QFETCH(int, ticked);
    PlayRed(*m_window, 1);
    for (int c = 0; c < 4; ++c)
        m_window->Game().SetComputerStrength(c, static_cast<Strength>(levels[c]));
    QString error;
    // Written without the dialog, since only what loading does to the menu matters here.
    QVERIFY2(m_window->Parts().SavedGames().WriteTo(m_dir->filePath("levels.tavo"), error),
             qPrintable(error));

    QTemporaryDir elsewhere;
    CScriptedUserInterface ui;
    auto other = Open(ui, elsewhere.path());
    // The tick starts on the standard level. No row expects it there, so each has to move or clear
    // it.
    QVERIFY(other->Action(cmd::kStrengthStandard)->isChecked());
    ui.files = {m_dir->filePath("levels.tavo")};
    QTest::keyClick(other.get(), Qt::Key_F3);
    QVERIFY(ui.boxes.empty());
    for (int c = 0; c < 4; ++c)
        QCOMPARE(int(other->Game().ComputerStrength(c)), levels[c]);
    // All four entries are looked at, so a tick left over from before fails too; with ticked = 0
    // none may be set.
    for (const int id :
         {cmd::kStrengthEasy, cmd::kStrengthStandard, cmd::kStrengthStrong, cmd::kStrengthMaster})
        QCOMPARE(other->Action(id)->isChecked(), id == ticked);
}

// QTEST_MAIN creates the QApplication that the windows need.
QTEST_MAIN(TestSavedGames)
#include "tst_savedgames.moc"
