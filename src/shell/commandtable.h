// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of the main window's commands: it builds the menu and the keys; the parts that carry
// the commands out bind their handlers to the numbers.
#pragma once

#include <QString>

#include <functional>
#include <span>

namespace tavo {

// Binds a command number to its handler; each part of the window binds its own commands.
using BindCommand = std::function<void(int id, std::function<void()> handler)>;

struct Command {
    enum Flags : unsigned {
        kNone = 0,
        kGrey = 1,      // disabled at start
        kCheckable = 2, // shows a check mark when ticked
        kTicked = 4,    // ticked at start
        kKeyHidden = 8, // the key works but is not shown in the menu
        kShout = 16,    // text and key come from the shout table
    };
    int id;           // 0 for a separator
    const char* menu; // menu path, levels joined by '/'; empty for an entry on the menu bar itself
    const char* text;
    const char* key; // in QKeySequence's portable form; empty for none
    unsigned flags;
};

std::span<const Command> CommandTable();
// A menu text or title of the table, which is German, in the window's language.
QString MenuText(const char* german);
const Command* FindCommand(int id);

} // namespace tavo
