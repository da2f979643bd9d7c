// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's own keys.
#include "shell/menukeys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

namespace tavo {

// The titles' letters are set where the menu bar is built (shell/menubar.cpp).
void AddMenuKeys(QMainWindow& window, QAction* kickBlue) {
    QMenuBar* bar = window.menuBar();
    auto* f10 = new QAction(&window);
    f10->setShortcut(Qt::Key_F10);
    window.addAction(f10);
    const auto follow = [f10, kickBlue] { f10->setEnabled(!kickBlue || !kickBlue->isEnabled()); };
    follow();
    if (kickBlue)
        QObject::connect(kickBlue, &QAction::changed, f10, follow);
    QObject::connect(f10, &QAction::triggered, bar, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });
}

} // namespace tavo
