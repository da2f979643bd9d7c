// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Spiel speichern...", "Spiel laden...", "Zug zurücknehmen", and a game left open taken up again at
// the next start: all for games of this copy alone.
#pragma once

#include "game/savefile.h"
#include "shell/commandtable.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace tavo {

class CGame;
class IUserInterface;

// Builds the message for a refused file: what is wrong, where, and that the game goes on unchanged.
QString SaveProblemText(const SaveFileProblem& problem, const QString& file);

class CSavedGames {
public:
    static constexpr const char* kAutosaveName = "autosave.tavo";
    static constexpr const char* kSuffix = "tavo";

    // What the window keeps of a game besides the game itself: the order of finishing.
    struct Hooks {
        std::function<std::vector<int>()> finishOrder;
        std::function<void(std::vector<int>)> setFinishOrder;
    };
    CSavedGames(CGame& game, IUserInterface& ui, QWidget* parent, QString startDir, Hooks hooks);

    void BindCommands(const BindCommand& bind);
    // Asks for a file, then writes the game there.
    void Save();
    // Asks for a file, reads it whole and, if the game in progress may go, plays on from it.
    void Load();
    void Undo();

    // Whether the game is one of this copy alone that has begun and is not over.
    bool InProgress() const;
    // Leaving: a game in progress waits for the next start in the autosave, any other removes it.
    void KeepForNextStart();
    // The start: a game kept at the last leaving is offered; declined, it is forgotten.
    void OfferResume();
    QString AutosavePath() const;

    // Writes the game to `path`; false with `error` set when it cannot.
    bool WriteTo(const QString& path, QString& error) const;
    // Reads a whole file: the game, or why not.
    std::variant<SaveGame, SaveFileProblem> ReadFrom(const QString& path) const;

private:
    void TakeUp(const SaveGame& save);

    CGame& m_game;
    IUserInterface& m_ui;
    QWidget* m_parent;
    QString m_startDir;
    Hooks m_hooks;
};

} // namespace tavo
