// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar's own keys.
#include "shell/menukeys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <array>

namespace tavo {

void AddMenuKeys(QMainWindow& window, QAction* kickBlue) {
    struct Title {
        const char* plain;
        const char* marked;
    };
    static constexpr std::array<Title, 6> kTitles{{{"Spiel", "Sp&iel"},
                                                   {"Einstellungen", "Einste&llungen"},
                                                   {"Netzwerk", "Netzwe&rk"},
                                                   {"Sounds", "So&unds"},
                                                   {"Update", "Upd&ate"},
                                                   {"Hilfe", "Hil&fe"}}};
    QMenuBar* bar = window.menuBar();
    for (QAction* entry : bar->actions())
        for (const Title& title : kTitles)
            if (entry->text() == QString::fromUtf8(title.plain))
                entry->setText(QString::fromUtf8(title.marked));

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
