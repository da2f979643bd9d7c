// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar from the command table, with each entry's key.
#include "shell/menubar.h"

#include "shell/commandtable.h"
#include "shell/shouts.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

namespace tavo {

std::map<int, QAction*> BuildMenuBar(QMainWindow& window, const std::function<void(int)>& onCommand) {
    std::map<int, QAction*> actions;
    std::map<QString, QMenu*> menus;
    // A menu appears where its first entry stands in the table.
    std::function<QMenu*(const QString&)> menuFor = [&](const QString& path) {
        if (const auto found = menus.find(path); found != menus.end())
            return found->second;
        const qsizetype cut = path.lastIndexOf('/');
        const QString title = path.mid(cut + 1);
        QMenu* menu = cut < 0 ? window.menuBar()->addMenu(title) : menuFor(path.left(cut))->addMenu(title);
        menus[path] = menu;
        return menu;
    };
    for (const Command& command : CommandTable()) {
        const QString path = QString::fromUtf8(command.menu);
        if (command.id == 0) {
            menuFor(path)->addSeparator();
            continue;
        }
        const Shout* shout = command.flags & Command::kShout ? FindShoutByCommand(command.id) : nullptr;
        const QString text = QString::fromUtf8(shout ? shout->menuText : command.text);
        const QKeySequence key(QString::fromLatin1(shout ? shout->key : command.key));
        QAction* action = path.isEmpty() ? window.menuBar()->addAction(text) : menuFor(path)->addAction(text);
        action->setEnabled(!(command.flags & Command::kGrey));
        action->setCheckable(command.flags & Command::kCheckable);
        action->setChecked(command.flags & Command::kTicked);
        // A held key shouts once, not once per repeat.
        action->setAutoRepeat(!shout);
        QObject::connect(action, &QAction::triggered, &window,
                         [onCommand, id = command.id] { onCommand(id); });
        if (command.flags & Command::kKeyHidden) {
            // Works while the menu entry is enabled, but the menu does not show it.
            auto* hidden = new QAction(&window);
            hidden->setShortcut(key);
            hidden->setAutoRepeat(action->autoRepeat());
            hidden->setEnabled(action->isEnabled());
            window.addAction(hidden);
            QObject::connect(action, &QAction::changed, hidden,
                             [action, hidden] { hidden->setEnabled(action->isEnabled()); });
            QObject::connect(hidden, &QAction::triggered, &window,
                             [onCommand, id = command.id] { onCommand(id); });
        } else {
            action->setShortcut(key);
        }
        actions[command.id] = action;
    }
    return actions;
}

} // namespace tavo
