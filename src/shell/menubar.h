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
std::map<int, QAction*> BuildMenuBar(QMainWindow& window, const std::function<void(int)>& onCommand);

} // namespace tavo
