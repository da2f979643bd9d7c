// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computer-move timer (ID 2), asleep while no computer colour can act.
#include "common/computertimer.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <algorithm>

namespace tavo {

CComputerTimer::CComputerTimer(std::function<bool()> acts, std::function<void()> tick, QObject* parent)
    : QObject(parent), m_acts(std::move(acts)), m_tick(std::move(tick)) {
    // Precise, so a woken timer's tick falls where the plain timer's would: a coarse one rounds
    // long intervals to whole seconds.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CComputerTimer::OnTimeout);
    // Whatever changed the game, the timer is right before the window goes idle.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CComputerTimer::Update);
}

void CComputerTimer::Start(unsigned intervalMs) {
    m_interval = static_cast<int>(std::max(1u, intervalMs));
    m_running = true;
    m_started.start();
    m_timer.stop();
    Update();
    Poke();
}

void CComputerTimer::Stop() {
    m_running = false;
    m_timer.stop();
}

void CComputerTimer::Poke() {
    if (m_poked)
        return;
    m_poked = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_poked = false;
            Update();
        },
        Qt::QueuedConnection);
}

void CComputerTimer::Update() {
    const bool acts = m_running && m_acts();
    if (!acts) {
        m_timer.stop();
        return;
    }
    if (m_timer.isActive())
        return;
    // The next tick of the timer that would have run all along.
    const qint64 into = m_started.elapsed() % m_interval;
    m_timer.start(static_cast<int>(m_interval - into));
}

void CComputerTimer::OnTimeout() {
    if (m_timer.interval() != m_interval)
        m_timer.start(m_interval);
    m_tick();
    Update();
}

} // namespace tavo
