// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/paintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tavo {

CPaintPacer::CPaintPacer(QWidget* window) : QObject(window), m_window(window) {
    m_next.setSingleShot(true);
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    window->installEventFilter(this);
}

bool CPaintPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 since = m_lastPaint.isValid() ? m_lastPaint.elapsed() : kFrameMs;
    if (since < kFrameMs) {
        // Held back: the window still counts this request as sent, so nothing else asks until the
        // frame's own request comes.
        if (!m_next.isActive())
            m_next.start(static_cast<int>(kFrameMs - since));
        return true;
    }
    m_next.stop();
    m_lastPaint.start();
    return false;
}

} // namespace tavo
