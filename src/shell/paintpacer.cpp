// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/paintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstddef>
#include <utility>

#include <pthread.h>

namespace tavo {

namespace {

// The calling thread's stack. For the main thread the C library reads the whole memory map to tell,
// a millisecond at a window's first paint: asked once, when the pacer is made.
std::pair<const char*, const char*> ThisThreadStack() {
    std::pair<const char*, const char*> range{nullptr, nullptr};
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return range;
    void* base = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &base, &size) == 0)
        range = {static_cast<const char*>(base), static_cast<const char*>(base) + size};
    pthread_attr_destroy(&attributes);
    return range;
}

} // namespace

CPaintPacer::CPaintPacer(QWidget* window) : QObject(window), m_window(window), m_stack(ThisThreadStack()) {
    m_next.setSingleShot(true);
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    window->installEventFilter(this);
}

// repaint() sends its request from the stack, to be painted at once; the requests update() posts come
// from the heap. The window's events are handled on the thread that made the pacer.
bool CPaintPacer::OnThisStack(const void* object) const {
    const auto* at = static_cast<const char*>(object);
    return at >= m_stack.first && at < m_stack.second;
}

bool CPaintPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::UpdateRequest || OnThisStack(event))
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
