// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The few options of the command line, read before any window exists.
#pragma once

#include <QString>

class QTranslator;

#include <optional>

namespace tavo {

struct CommandLine {
    bool help = false;
    bool version = false;
    // --data-dir alone: the game's own data folder; --data-dir=DIR: that folder.
    std::optional<QString> dataDir;
    // Set for an option neither ours nor the toolkit's, or a word that is no option: what to say before
    // leaving with status 2.
    std::optional<QString> error;
};

// The toolkit's own options ("-platform offscreen", "-style fusion") are known and left to it.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// The line said for a refused command line, in the installed translation's language.
QString RefusalText(const CommandLine& line);
QString UsageText();
QString VersionText();

// The game's own data folder, below the user's data folders ("~/.local/share/tavo").
QString DefaultDataDir();
// Creates the folder when missing and makes it the current directory; false with `error` set when not
// possible.
bool EnterDataDir(const QString& dir, QString& error);

// Without a display the toolkit aborts with a page of messages; this says so in one line (in the
// translation's language, when one is given) and exits with status 1 instead. Guards the construction
// of the application object only.
void BeginDisplayGuard(const QTranslator* translation = nullptr);
void EndDisplayGuard();

} // namespace tavo
