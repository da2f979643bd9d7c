// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saving, loading, undo and the autosave of a local game.
#include "shell/savedgames.h"

#include "common/commandids.h"
#include "game/game.h"
#include "platform/userinterface.h"
#include "shell/captions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace tavo {

namespace {

// Moves a local game between CGame and a file, and words the messages for files it refuses. A save
// joins CGame's snapshot with the finishing order from the hooks; WriteTo serves both the Save
// dialog and the autosave, ReadFrom both Load and OfferResume. What was read reaches the game only
// through TakeUp, after the whole file has parsed. InProgress decides whether Load asks first and
// whether KeepForNextStart writes or removes the autosave. The callbacks given to the dialogs
// capture this object, so it must outlive a pending choice or question.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(tavo::SavedGames)
};

QString LoadCaption() {
    return Texts::tr("TAVO [Spiel laden]");
}

QString SaveCaption() {
    return Texts::tr("TAVO [Spiel speichern]");
}

QString Filter() {
    return Texts::tr("TAVO-Spielstände (*.%1);;Alle Dateien (*)").arg(QLatin1String(CSavedGames::kSuffix));
}

// A single unfinished colour makes this false, so InProgress still counts such a game as running.
bool AllFinished(const GameState& s) {
    return std::all_of(s.g_finished.begin(), s.g_finished.end(), [](bool f) { return f; });
}

} // namespace

QString SaveProblemText(const SaveFileProblem& problem, const QString& file) {
    const QString name = QFileInfo(file).fileName();
    const QString key = QString::fromStdString(problem.key);
    QString what;
    // There is no default: an error value without a case would leave `what` empty and show only
    // the closing sentence, so a new SaveFileError needs its own case here.
    switch (problem.error) {
    case SaveFileError::Unreadable:
        what = Texts::tr("„%1“ kann nicht gelesen werden.").arg(name);
        break;
    case SaveFileError::NotASaveFile:
        what = Texts::tr("„%1“ ist kein TAVO-Spielstand.").arg(name);
        break;
    case SaveFileError::NewerFormat:
        what = Texts::tr("„%1“ ist ein Spielstand einer neueren TAVO-Version (Format %2); diese Version "
                         "liest Spielstände im Format %3.")
                   .arg(name)
                   .arg(problem.format)
                   .arg(kSaveFormat);
        break;
    case SaveFileError::Syntax:
        what = Texts::tr("„%1“ ist beschädigt: Zeile %2 hat nicht die Form Name=Wert.")
                   .arg(name)
                   .arg(problem.line);
        break;
    case SaveFileError::UnknownKey:
        what = Texts::tr("„%1“ ist beschädigt: Zeile %2 enthält die unbekannte Angabe „%3“.")
                   .arg(name)
                   .arg(problem.line)
                   .arg(key);
        break;
    case SaveFileError::DuplicateKey:
        what = Texts::tr("„%1“ ist beschädigt: Die Angabe „%3“ steht in Zeile %2 ein zweites Mal.")
                   .arg(name)
                   .arg(problem.line)
                   .arg(key);
        break;
    case SaveFileError::MissingKey:
        what = Texts::tr("„%1“ ist beschädigt: Die Angabe „%2“ fehlt.").arg(name, key);
        break;
    case SaveFileError::BadValue:
        what = Texts::tr("„%1“ ist beschädigt: Zeile %2 („%3“) enthält einen ungültigen Wert.")
                   .arg(name)
                   .arg(problem.line)
                   .arg(key);
        break;
    case SaveFileError::Impossible:
        what = Texts::tr("„%1“ ist beschädigt: Die Angabe „%3“ in Zeile %2 passt nicht zum übrigen Spiel; "
                         "so kann kein Spiel stehen.")
                   .arg(name)
                   .arg(problem.line)
                   .arg(key);
        break;
    }
    // The promise holds because both callers show this text and return before TakeUp could touch
    // the game.
    return what + QStringLiteral("\n\n") + Texts::tr("Das laufende Spiel bleibt, wie es ist.");
}

CSavedGames::CSavedGames(CGame& game, IUserInterface& ui, QWidget* parent, QString startDir, Hooks hooks)
    : m_game(game), m_ui(ui), m_parent(parent), m_startDir(std::move(startDir)), m_hooks(std::move(hooks)) {}

void CSavedGames::BindCommands(const BindCommand& bind) {
    bind(cmd::kSaveGame, [this] { Save(); });
    bind(cmd::kLoadGame, [this] { Load(); });
    bind(cmd::kUndoMove, [this] { Undo(); });
}

QString CSavedGames::AutosavePath() const {
    return QDir(m_startDir).filePath(QString::fromLatin1(kAutosaveName));
}

bool CSavedGames::InProgress() const {
    const GameState& s = m_game.State();
    // A networked game is never in progress here, whatever its state, so leaving during one
    // removes the autosave instead of writing it.
    if (s.g_netRole != kNotNetworked || AllFinished(s))
        return false;
    // A throw counts as a beginning even while g_firstThrowPending is set. With the flag set and
    // all counts 0 the result is false; a single count of 1 makes it true.
    const auto& throws = s.g_throwCount;
    return !s.g_firstThrowPending || std::any_of(throws.begin(), throws.end(), [](auto n) { return n > 0; });
}

bool CSavedGames::WriteTo(const QString& path, QString& error) const {
    const std::string text = WriteSaveFile({m_game.Snapshot(), m_hooks.finishOrder()});
    // QSaveFile writes to a temporary file and replaces the target only in commit(). On any early
    // return its destructor discards the temporary, so an existing save at `path` survives a
    // failed write.
    QSaveFile file(path);
    // The order matters: each step runs only if the one before succeeded, and a short write counts
    // as failure, so a truncated file is never committed.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = Texts::tr("Der Spielstand konnte nicht nach „%1“ geschrieben werden.")
                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

std::variant<SaveGame, SaveFileProblem> CSavedGames::ReadFrom(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SaveFileProblem{SaveFileError::Unreadable, 0, {}, 0};
    // One byte more than a save file may have tells a larger file without reading it all.
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxSaveFileBytes) + 1);
    // read() returns empty or partial data on an error, so without this check a failing disk would
    // be reported as a damaged or foreign file.
    if (file.error() != QFileDevice::NoError)
        return SaveFileProblem{SaveFileError::Unreadable, 0, {}, 0};
    return ReadSaveFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void CSavedGames::Save() {
    if (m_game.State().g_netRole != kNotNetworked)
        return;
    // The name offered is only a proposal, so it may speak the window's language.
    const QString start =
        QDir(m_startDir).filePath(Texts::tr("spiel.%1", "the file name offered").arg(QLatin1String(kSuffix)));
    m_ui.ChooseFile(m_parent, FileDialogMode::Save, Texts::tr("Spiel speichern"), Filter(), start,
                    [this](const QString& chosen) {
                        if (chosen.isEmpty())
                            return;
                        QString path = chosen;
                        // Only a name without any suffix gets one: "spiel" becomes "spiel.tavo",
                        // while "spiel.txt" stays as chosen.
                        if (QFileInfo(path).suffix().isEmpty())
                            path += QLatin1Char('.') + QLatin1String(kSuffix);
                        QString error;
                        if (!WriteTo(path, error))
                            m_ui.Notify(m_parent, SaveCaption(), error, MsgIcon::Stop);
                    });
}

void CSavedGames::Load() {
    if (m_game.State().g_netRole != kNotNetworked)
        return;
    m_ui.ChooseFile(m_parent, FileDialogMode::Open, Texts::tr("Spiel laden"), Filter(), m_startDir,
                    [this](const QString& chosen) {
                        if (chosen.isEmpty())
                            return;
                        const auto read = ReadFrom(chosen);
                        if (const auto* problem = std::get_if<SaveFileProblem>(&read)) {
                            m_ui.Notify(m_parent, LoadCaption(), SaveProblemText(*problem, chosen),
                                        MsgIcon::Exclamation);
                            return;
                        }
                        // The save is copied out of `read`, and once more into the callback below,
                        // because the answer may arrive after this function has returned and its
                        // locals are gone.
                        const SaveGame save = std::get<SaveGame>(read);
                        if (!InProgress())
                            return TakeUp(save);
                        m_ui.Ask(m_parent, WindowCaption(), Texts::tr("Aktuelles Spiel wirklich beenden?"),
                                 MsgIcon::Question, [this, save](MsgAnswer answer) {
                                     if (answer == MsgAnswer::Yes)
                                         TakeUp(save);
                                 });
                    });
}

// The finishing order is handed over only when Restore accepts the game. After a refusal the
// window's order still belongs to the game that goes on running.
void CSavedGames::TakeUp(const SaveGame& save) {
    // A server opened while the question was open takes the game's place.
    if (m_game.Restore(save.game))
        m_hooks.setFinishOrder(save.finishOrder);
}

void CSavedGames::Undo() {
    m_game.UndoPersonMove();
}

void CSavedGames::KeepForNextStart() {
    if (!InProgress()) {
        // Without this, an autosave from an earlier leaving would be offered again although its
        // game has since ended. Removing a file that does not exist merely returns false.
        QFile::remove(AutosavePath());
        return;
    }
    // WriteTo needs somewhere to put its message. If it fails, an older autosave remains in place
    // and is what the next start finds.
    QString error;
    WriteTo(AutosavePath(), error); // nothing to tell on the way out
}

void CSavedGames::OfferResume() {
    // During a networked game the file is neither read nor removed, so it can still be offered at
    // a later start.
    if (!QFileInfo::exists(AutosavePath()) || m_game.State().g_netRole != kNotNetworked)
        return;
    const auto read = ReadFrom(AutosavePath());
    if (const auto* problem = std::get_if<SaveFileProblem>(&read)) {
        m_ui.Notify(m_parent, LoadCaption(),
                    Texts::tr("Das Spiel vom letzten Mal kann nicht fortgesetzt werden.") +
                        QStringLiteral("\n\n") + SaveProblemText(*problem, AutosavePath()),
                    MsgIcon::Exclamation);
        // A file that cannot be taken up is removed after the message; otherwise the same
        // complaint would return at every start.
        QFile::remove(AutosavePath());
        return;
    }
    const SaveGame save = std::get<SaveGame>(read);
    m_ui.Ask(m_parent, WindowCaption(),
             Texts::tr("Das Spiel vom letzten Mal ist noch nicht zu Ende. Möchtest Du es fortsetzen?"),
             MsgIcon::Question, [this, save](MsgAnswer answer) {
                 // Taken up, it stays until the next leaving writes the game anew: a crash loses nothing.
                 if (answer == MsgAnswer::Yes)
                     TakeUp(save);
                 else
                     QFile::remove(AutosavePath());
             });
}

} // namespace tavo
