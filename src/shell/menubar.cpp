// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar from the command table, with each entry's key.
#include "shell/menubar.h"

#include "shell/commandtable.h"
#include "shell/shouts.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

#include <array>

namespace tavo {

namespace {

// The German text an entry or a menu's title is shown from, in the window's language.
constexpr const char* kSourceText = "tavoSourceText";
constexpr const char* kSourceContext = "tavoSourceContext";

// Each title of the menu bar with a letter that no Alt key of the commands takes.
const char* MarkedTitle(const QString& title) {
    struct Title {
        const char* plain;
        const char* marked;
    };
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and yields it unchanged; the
    // lookup happens in Show.
    static constexpr std::array<Title, 6> kTitles{
        {{"Spiel", QT_TRANSLATE_NOOP("tavo::Menu", "Sp&iel")},
         {"Einstellungen", QT_TRANSLATE_NOOP("tavo::Menu", "Einste&llungen")},
         {"Netzwerk", QT_TRANSLATE_NOOP("tavo::Menu", "Netzwe&rk")},
         {"Sounds", QT_TRANSLATE_NOOP("tavo::Menu", "So&unds")},
         {"Update", QT_TRANSLATE_NOOP("tavo::Menu", "Upd&ate")},
         {"Hilfe", QT_TRANSLATE_NOOP("tavo::Menu", "Hil&fe")}}};
    for (const Title& t : kTitles)
        if (title == QString::fromUtf8(t.plain))
            return t.marked;
    // A title outside the list gets no letter; the callers then show its plain text.
    return nullptr;
}

// Keeps the German source and its context on the action, so that RetranslateMenuBar can translate
// from the source again instead of from a text already translated.
void Show(QAction* action, const char* context, const char* german) {
    // QByteArray copies the characters. A caller may pass a pointer into a temporary that is gone
    // after its statement.
    action->setProperty(kSourceText, QByteArray(german));
    action->setProperty(kSourceContext, QByteArray(context));
    action->setText(QCoreApplication::translate(context, german));
}

} // namespace

// Walks the table once in order, creating menus on demand. `menus` is keyed by the full path, so
// equal titles under different parents stay separate menus.
std::map<int, QAction*> BuildMenuBar(QMainWindow& window, const std::function<void(int)>& onCommand) {
    std::map<int, QAction*> actions;
    std::map<QString, QMenu*> menus;
    // A menu appears where its first entry stands in the table.
    std::function<QMenu*(const QString&)> menuFor = [&](const QString& path) {
        if (const auto found = menus.find(path); found != menus.end())
            return found->second;
        // The part after the last slash is the title, the rest is the parent's path: "A/B" gives
        // title "B" inside "A". Without a slash `cut` is -1, `mid(0)` is the whole path and the
        // menu goes on the bar, which ends the recursion.
        const qsizetype cut = path.lastIndexOf('/');
        const QString title = path.mid(cut + 1);
        QMenu* menu = cut < 0 ? window.menuBar()->addMenu(title) : menuFor(path.left(cut))->addMenu(title);
        const char* marked = cut < 0 ? MarkedTitle(title) : nullptr;
        Show(menu->menuAction(), "tavo::Menu", marked ? marked : title.toUtf8().constData());
        menus[path] = menu;
        return menu;
    };
    for (const Command& command : CommandTable()) {
        const QString path = QString::fromUtf8(command.menu);
        // Number 0 stands for a separator. It creates its menu if need be and does not appear in
        // the returned map.
        if (command.id == 0) {
            menuFor(path)->addSeparator();
            continue;
        }
        // A shout takes its key and text from the shout table. If none is found for the number,
        // the command's own key and text are used.
        const Shout* shout = command.flags & Command::kShout ? FindShoutByCommand(command.id) : nullptr;
        const QKeySequence key(QString::fromLatin1(shout ? shout->key : command.key));
        QAction* action =
            path.isEmpty() ? window.menuBar()->addAction(QString()) : menuFor(path)->addAction(QString());
        // An entry without a menu path sits directly on the bar, so it gets a marked title like
        // the menus there.
        if (const char* marked = path.isEmpty() ? MarkedTitle(QString::fromUtf8(command.text)) : nullptr)
            Show(action, "tavo::Menu", marked);
        else
            Show(action, shout ? "tavo::Shouts" : "tavo::Menu", shout ? shout->menuText : command.text);
        action->setEnabled(!(command.flags & Command::kGrey));
        action->setCheckable(command.flags & Command::kCheckable);
        action->setChecked(command.flags & Command::kTicked);
        // A held key shouts once, not once per repeat.
        action->setAutoRepeat(!shout);
        // `onCommand` is copied into the connection, as the reference is only good during this
        // call. The window as context ends the connection when it is destroyed.
        QObject::connect(action, &QAction::triggered, &window,
                         [onCommand, id = command.id] { onCommand(id); });
        if (command.flags & Command::kKeyHidden) {
            // Works while the menu entry is enabled, but the menu does not show it.
            auto* hidden = new QAction(&window);
            // The shortcut goes on a second action owned by the window, since a shortcut on the
            // entry itself would be displayed beside it.
            hidden->setShortcut(key);
            hidden->setAutoRepeat(action->autoRepeat());
            hidden->setEnabled(action->isEnabled());
            window.addAction(hidden);
            // A disabled action's shortcut does not fire, so the enabled state is copied each time
            // the entry reports a change. Other changes just set the same value again.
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

void RetranslateMenuBar(QMainWindow& window) {
    // The search is recursive and so reaches entries inside nested menus as well as the menus' own
    // title actions.
    for (QAction* action : window.findChildren<QAction*>()) {
        // Actions that never went through Show, such as separators and the hidden key holders,
        // have no such property; they yield an empty array and are left alone.
        const QByteArray german = action->property(kSourceText).toByteArray();
        if (!german.isEmpty())
            action->setText(QCoreApplication::translate(
                action->property(kSourceContext).toByteArray().constData(), german.constData()));
    }
}

} // namespace tavo
