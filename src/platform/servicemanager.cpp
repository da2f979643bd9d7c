// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The notifications, through libsystemd.
#include "platform/servicemanager.h"

#include <systemd/sd-daemon.h>

#include <ctime>

namespace tavo {

namespace {

// A status line is one line.
QByteArray StatusLine(const QString& status) {
    QByteArray line = status.toUtf8();
    line.replace('\n', ' ');
    return "STATUS=" + line;
}

} // namespace

CServiceManager::CServiceManager(QObject* parent) : QObject(parent) {
    connect(&m_watchdog, &QTimer::timeout, this, [this] { Send("WATCHDOG=1"); });
}

void CServiceManager::Send(const QByteArray& state) {
    sd_notify(0, state.constData());
}

void CServiceManager::Ready(const QString& status) {
    Send("READY=1\n" + StatusLine(status));
    std::uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0)
        m_watchdog.start(static_cast<int>(std::max<std::uint64_t>(usec / 2000, 100)));
}

void CServiceManager::Reloading() {
    // The time lets a unit of Type=notify-reload match this message to its signal.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto usec = static_cast<qint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    Send("RELOADING=1\nMONOTONIC_USEC=" + QByteArray::number(usec));
}

void CServiceManager::Stopping(const QString& status) {
    Send("STOPPING=1\n" + StatusLine(status));
}

void CServiceManager::Status(const QString& status) {
    Send(StatusLine(status));
}

} // namespace tavo
