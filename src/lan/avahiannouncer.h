// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Announcing a game server through the desktop's Avahi daemon.
#pragma once

#include "lan/avahipoll.h"
#include "lan/lan.h"

#include <QObject>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>

namespace tavo::lan {

// One connection to the daemon while something is announced. A daemon that is not running yet,
// or restarts, is waited for; a name another machine holds is replaced by "name #2" and so on.
class CAvahiAnnouncer : public IAnnouncer {
public:
    explicit CAvahiAnnouncer(Report report = {});
    ~CAvahiAnnouncer() override;

    void Announce(const Announcement& what) override;
    void Withdraw() override;

private:
    static void OnClient(AvahiClient* client, AvahiClientState state, void* self);
    static void OnGroup(AvahiEntryGroup* group, AvahiEntryGroupState state, void* self);
    void Connect();
    void Disconnect();
    void AddService(AvahiClient* client);
    void TakeAlternativeName();
    void Tell(bool announced, const QString& text);

    Report m_report;
    CAvahiPoll m_poll;
    AvahiClient* m_client = nullptr;
    AvahiEntryGroup* m_group = nullptr;
    Announcement m_what;
    QByteArray m_name; // the name in use, UTF-8
    bool m_announcing = false;
    QString m_lastReport;
    QObject m_context; // the reconnects it schedules die with it
};

} // namespace tavo::lan
