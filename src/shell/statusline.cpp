// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status line's text and its announcement.
#include "shell/statusline.h"

#include <QAccessible>

namespace tavo {

CStatusLine::CStatusLine(QWidget* parent) : QLabel(parent) {
    // Names from other copies are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
}

void CStatusLine::Say(const QString& text) {
    const QString before = QLabel::text();
    if (text == before)
        return;
    setText(text); // a name change, as for every label
    // The text events are what a screen reader announces of a live region.
    QAccessibleTextUpdateEvent event(this, 0, before, text);
    QAccessible::updateAccessibility(&event);
}

} // namespace tavo
