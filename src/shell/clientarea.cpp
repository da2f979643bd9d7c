// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's area: painting, clicks and keys go to the window, in the board's own pixels.
#include "shell/clientarea.h"

#include "shell/windowparts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tavo {

CClientArea::CClientArea(QWidget* parent, CWindowParts& owner) : QWidget(parent), m_owner(owner) {
    setMouseTracking(false);
}

void CClientArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_owner.Paint(painter);
}

// A click on the board itself gives it the keys; one on the panel beside it (the chat view, the lists)
// leaves them where they are, so it is not a click focus policy, which would take them from there too.
void CClientArea::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Back to the board's own pixels, where the fields are.
        const QPointF at = event->position() / m_owner.BoardScaleNow();
        m_owner.ClickBoard(
            QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))));
    }
    QWidget::mouseReleaseEvent(event);
}

// Only keys pressed on the board itself: a key a child (the chat line) left unused comes up here too.
void CClientArea::keyPressEvent(QKeyEvent* event) {
    const QWidget* focus = window()->focusWidget();
    const bool fromChild = focus && focus != this && isAncestorOf(focus);
    if (fromChild || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier) ||
        !m_owner.BoardKey(event->key()))
        QWidget::keyPressEvent(event);
}

void CClientArea::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void CClientArea::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace tavo
