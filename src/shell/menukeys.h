// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching the menus from the keyboard: F10 and a mnemonic letter on each title of the menu bar.
#pragma once

class QAction;
class QMainWindow;

namespace tavo {

// The mnemonics use letters that no Alt key of the command table takes. F10 kicks blue's client while
// that command is enabled; otherwise it opens the first menu.
void AddMenuKeys(QMainWindow& window, QAction* kickBlue);

} // namespace tavo
