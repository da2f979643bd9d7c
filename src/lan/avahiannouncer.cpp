// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The announcement of a game server: one service of the game's type, its TXT naming the info port.
#include "lan/avahiannouncer.h"

#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include <QLoggingCategory>
#include <QTimer>

namespace tavo::lan {

namespace {

Q_LOGGING_CATEGORY(lcAnnounce, "tavo.lan", QtInfoMsg)

QString ErrorText(int error) {
    return QString::fromUtf8(avahi_strerror(error));
}

} // namespace

CAvahiAnnouncer::CAvahiAnnouncer(Report report) : m_report(std::move(report)) {}

CAvahiAnnouncer::~CAvahiAnnouncer() {
    m_report = {};
    Withdraw();
}

void CAvahiAnnouncer::Tell(bool announced, const QString& text) {
    // A daemon that keeps failing the same way is told of once.
    const QString report = (announced ? QStringLiteral("+") : QStringLiteral("-")) + text;
    if (report == m_lastReport)
        return;
    m_lastReport = report;
    qCDebug(lcAnnounce) << (announced ? "announced as" : "not announced:") << text;
    if (m_report)
        m_report(announced, text);
}

void CAvahiAnnouncer::Announce(const Announcement& what) {
    Withdraw();
    m_what = what;
    m_name = ServerName(what.name).toUtf8();
    m_announcing = true;
    Connect();
}

void CAvahiAnnouncer::Withdraw() {
    m_announcing = false;
    m_lastReport.clear();
    Disconnect();
}

void CAvahiAnnouncer::Disconnect() {
    // The daemon says goodbye for the group on the network as soon as it is freed.
    if (m_group)
        avahi_entry_group_free(m_group);
    if (m_client)
        avahi_client_free(m_client);
    m_client = nullptr;
    m_group = nullptr;
}

void CAvahiAnnouncer::Connect() {
    int error = 0;
    // The callback runs inside avahi_client_new already, before m_client is set: it uses its argument.
    AvahiClient* client = avahi_client_new(m_poll.Api(), AVAHI_CLIENT_NO_FAIL, OnClient, this, &error);
    if (!client)
        return Tell(false,
                    QStringLiteral("no system bus to reach the Avahi daemon (%1)").arg(ErrorText(error)));
    m_client = client;
}

void CAvahiAnnouncer::OnClient(AvahiClient* client, AvahiClientState state, void* self) {
    auto* me = static_cast<CAvahiAnnouncer*>(self);
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        return me->AddService(client);
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        // The daemon's own host name is being (re)established: the service follows once it runs.
        if (me->m_group)
            avahi_entry_group_reset(me->m_group);
        return;
    case AVAHI_CLIENT_CONNECTING:
        return me->Tell(false, QStringLiteral("waiting for the Avahi daemon"));
    case AVAHI_CLIENT_FAILURE:
        if (avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED) {
            // The daemon went away: a new client waits for it to come back. Not from inside the
            // old client's own callback.
            me->Tell(false, QStringLiteral("the Avahi daemon went away, waiting for it"));
            QTimer::singleShot(0, &me->m_context, [me] {
                if (!me->m_announcing)
                    return;
                me->Disconnect();
                me->Connect();
            });
            return;
        }
        return me->Tell(false, ErrorText(avahi_client_errno(client)));
    }
}

void CAvahiAnnouncer::AddService(AvahiClient* client) {
    if (!m_group) {
        m_group = avahi_entry_group_new(client, OnGroup, this);
        if (!m_group)
            return Tell(false, ErrorText(avahi_client_errno(client)));
    }
    if (!avahi_entry_group_is_empty(m_group))
        return;
    const QByteArray info = QByteArray(kInfoKey) + '=' + QByteArray::number(m_what.infoPort);
    for (;;) {
        const int added = avahi_entry_group_add_service(m_group, m_what.interfaceIndex, AVAHI_PROTO_INET,
                                                        static_cast<AvahiPublishFlags>(0), m_name.constData(),
                                                        kServiceType, nullptr, nullptr, m_what.gamePort,
                                                        "txtvers=1", info.constData(), nullptr);
        if (added == AVAHI_ERR_COLLISION) {
            TakeAlternativeName();
            continue;
        }
        if (added < 0)
            return Tell(false, ErrorText(added));
        break;
    }
    if (const int committed = avahi_entry_group_commit(m_group); committed < 0)
        Tell(false, ErrorText(committed));
}

void CAvahiAnnouncer::TakeAlternativeName() {
    char* next = avahi_alternative_service_name(m_name.constData());
    m_name = next;
    avahi_free(next);
}

void CAvahiAnnouncer::OnGroup(AvahiEntryGroup* group, AvahiEntryGroupState state, void* self) {
    auto* me = static_cast<CAvahiAnnouncer*>(self);
    switch (state) {
    case AVAHI_ENTRY_GROUP_ESTABLISHED:
        return me->Tell(true, QString::fromUtf8(me->m_name));
    case AVAHI_ENTRY_GROUP_COLLISION:
        // Another machine announced the same name first.
        me->TakeAlternativeName();
        avahi_entry_group_reset(group);
        return me->AddService(avahi_entry_group_get_client(group));
    case AVAHI_ENTRY_GROUP_FAILURE:
        return me->Tell(false, ErrorText(avahi_client_errno(avahi_entry_group_get_client(group))));
    case AVAHI_ENTRY_GROUP_UNCOMMITED:
    case AVAHI_ENTRY_GROUP_REGISTERING:
        return;
    }
}

} // namespace tavo::lan
