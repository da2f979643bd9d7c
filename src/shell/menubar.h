// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's menus, built from the command table.
#pragma once

#include <QAction>

#include <functional>
#include <map>

class QMainWindow;

namespace tavo {

// Every entry of the table in its menu, greyed, ticked and keyed as the table says; choosing one calls
// `onCommand` with its number. Answers the entries by number.
// The texts are the table's German ones in the window's language; the titles of the menu bar carry the
// letter that opens them.
std::map<int, QAction*> BuildMenuBar(QMainWindow& window, const std::function<void(int)>& onCommand);
// Every entry and title again, in the language now installed.
void RetranslateMenuBar(QMainWindow& window);

} // namespace tavo
