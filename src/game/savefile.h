// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save file of a local game: a few lines of text, versioned; docs/savegame.md describes them.
#pragma once

#include "game/snapshot.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavo {

inline constexpr int kSaveFormat = 1;
// Anything larger is no save file of ours, and is not read.
inline constexpr std::size_t kMaxSaveFileBytes = 16 * 1024;

struct SaveGame {
    GameSnapshot game;
    // The finished colours in the order they finished.
    std::vector<int> finishOrder;
    friend bool operator==(const SaveGame&, const SaveGame&) = default;
};

enum class SaveFileError {
    Unreadable,   // the file itself could not be read (said by whoever reads it)
    NotASaveFile, // the first line is not ours, or the file is too large
    NewerFormat,  // ours, from a newer version
    Syntax,       // a line that is no "key=value"
    UnknownKey,
    DuplicateKey,
    MissingKey,
    BadValue,  // not the numbers or names the key takes, or out of their range
    Impossible // every value is well formed, but no game reaches them together
};

// Why a file was refused: where (the line, 0 for the file as a whole) and which key.
struct SaveFileProblem {
    SaveFileError error;
    int line = 0;
    std::string key;
    int format = 0; // NewerFormat: the file's
    friend bool operator==(const SaveFileProblem&, const SaveFileProblem&) = default;
};

std::string WriteSaveFile(const SaveGame& save);
// A file is taken whole or refused: nothing of a refused one is used.
std::variant<SaveGame, SaveFileProblem> ReadSaveFile(std::string_view text);

} // namespace tavo
