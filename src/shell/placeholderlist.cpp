// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The empty list's text.
#include "shell/placeholderlist.h"

#include <QPainter>

namespace tavo {

// Paints a hint text into a list widget as long as the list has no rows.
void CPlaceholderList::SetPlaceholder(const QString& text) {
    m_placeholder = text;
    // A scroll area draws its contents on the viewport, so that is the widget to repaint.
    viewport()->update();
}

void CPlaceholderList::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the hint lies over the list's background.
    QListWidget::paintEvent(event);
    if (count() > 0 || m_placeholder.isEmpty())
        return;
    QPainter painter(viewport());
    QColor grey = palette().color(QPalette::PlaceholderText);
    painter.setPen(grey);
    painter.drawText(viewport()->rect().adjusted(4, 2, -4, -2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}

} // namespace tavo
