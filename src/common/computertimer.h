// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computer-move timer (ID 2), asleep while no computer colour can act.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace tavo {

// Ticks every interval from its start, as a plain timer would, but only while a tick would do
// something: an idle window then wakes nobody. Woken, its next tick falls where the plain timer's
// would have.
class CComputerTimer : public QObject {
    Q_OBJECT
public:
    // `acts`: whether a tick would do anything now. `tick`: the tick.
    CComputerTimer(std::function<bool()> acts, std::function<void()> tick, QObject* parent = nullptr);

    // Stops and starts again with the interval.
    void Start(unsigned intervalMs);
    void Stop();
    // Started and not stopped, awake or asleep.
    bool IsRunning() const { return m_running; }
    bool IsAwake() const { return m_timer.isActive(); }
    int Interval() const { return m_interval; }
    // Milliseconds to the next tick; -1 while asleep or stopped.
    int RemainingMs() const { return m_timer.remainingTime(); }

    // Who can act may have changed: looked at once the caller's handler is done, since the state
    // may be only half changed now. The event loop also looks before it waits.
    void Poke();

private:
    void Update();
    void OnTimeout();

    std::function<bool()> m_acts;
    std::function<void()> m_tick;
    QTimer m_timer;
    QElapsedTimer m_started;
    int m_interval = 0;
    bool m_running = false;
    bool m_poked = false;
};

} // namespace tavo
