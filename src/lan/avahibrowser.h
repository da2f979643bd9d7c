// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Looking for game servers on the local network through the desktop's Avahi daemon.
#pragma once

#include "lan/avahipoll.h"
#include "lan/lan.h"

#include <QObject>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>

#include <map>
#include <optional>

namespace tavo::lan {

// Browses for the game's service type over IPv4 and resolves each instance. A server seen on
// several interfaces is one server, reported with the address of the first interface resolved
// that still has it.
class CAvahiBrowser : public IBrowser {
public:
    CAvahiBrowser() = default;
    ~CAvahiBrowser() override;

    void Start(Hooks hooks) override;
    void Stop() override;

private:
    // One instance on one interface.
    struct Seen {
        AvahiServiceResolver* resolver = nullptr;
        std::optional<FoundServer> server;
    };
    using Instances = std::map<AvahiIfIndex, Seen>;

    static void OnClient(AvahiClient* client, AvahiClientState state, void* self);
    static void OnBrowse(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                         AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                         AvahiLookupResultFlags flags, void* self);
    static void OnResolve(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                          AvahiResolverEvent event, const char* name, const char* type, const char* domain,
                          const char* hostName, const AvahiAddress* address, uint16_t port,
                          AvahiStringList* txt, AvahiLookupResultFlags flags, void* self);
    void Connect();
    void Disconnect();
    void Browse(AvahiClient* client);
    void Appeared(AvahiClient* client, AvahiIfIndex interface, const char* name, const char* type,
                  const char* domain);
    void Vanished(AvahiIfIndex interface, const QString& name);
    // Reports the server's first resolved interface, or its loss when none is left.
    void Report(const QString& name);
    void ForgetAll();
    void SetAvailable(bool available);

    Hooks m_hooks;
    CAvahiPoll m_poll;
    AvahiClient* m_client = nullptr;
    AvahiServiceBrowser* m_browser = nullptr;
    std::map<QString, Instances> m_seen;
    std::map<QString, FoundServer> m_reported;
    std::optional<bool> m_available;
    bool m_running = false;
    QObject m_context; // the reconnects it schedules die with it
};

} // namespace tavo::lan
