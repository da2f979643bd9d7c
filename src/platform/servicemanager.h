// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Telling systemd how a service is doing: ready, reloading, stopping, and alive for its watchdog.
// Outside systemd (no NOTIFY_SOCKET) every call does nothing.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace tavo {

class CServiceManager : public QObject {
    Q_OBJECT
public:
    explicit CServiceManager(QObject* parent = nullptr);

    // Start-up is done; `status` is shown by systemctl status. Starts the watchdog's pings when
    // the unit asks for them: they come from the event loop, so a loop that hangs stops them.
    void Ready(const QString& status);
    void Reloading();
    void Stopping(const QString& status);
    void Status(const QString& status);

private:
    void Send(const QByteArray& state);
    QTimer m_watchdog;
};

} // namespace tavo
