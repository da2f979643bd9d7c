// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// At most one repaint of a window per frame: what changes faster (computers moving every 10 ms) is
// gathered and painted together at the next frame. A window idle for a frame repaints at once.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <utility>

class QWidget;

namespace tavo {

class CPaintPacer : public QObject {
    Q_OBJECT
public:
    // About 30 frames a second: more than a board game's moves need to be followed by eye.
    static constexpr int kFrameMs = 33;

    explicit CPaintPacer(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnThisStack(const void* object) const;

    QWidget* m_window;
    // The stack of the thread the window lives on.
    std::pair<const char*, const char*> m_stack;
    QElapsedTimer m_lastPaint;
    QTimer m_next;
};

} // namespace tavo
