// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Browsing and resolving the game servers on the local network.
#include "lan/avahibrowser.h"

#include "net/wire.h"

#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include <QLoggingCategory>
#include <QTimer>

namespace tavo::lan {

namespace {

// Turns Avahi callbacks into found and lost reports: a running client starts a service browser, an
// instance it names gets a resolver per interface, and a usable answer goes through Report to the
// owner's hooks. m_seen holds what the daemon says by name and interface, m_reported what the
// owner was last told; comparing the two decides between found, lost and silence. The callbacks
// arrive on the Qt event loop through m_poll. Start and Stop bracket a search, and Disconnect
// drops both maps along with the Avahi objects.
Q_LOGGING_CATEGORY(lcBrowse, "tavo.lan.browse", QtInfoMsg)

// The info port a server's TXT names; the game's own when it names none that can be used.
quint16 InfoPort(AvahiStringList* txt) {
    AvahiStringList* item = avahi_string_list_find(txt, kInfoKey);
    char* key = nullptr;
    char* value = nullptr;
    if (!item || avahi_string_list_get_pair(item, &key, &value, nullptr) < 0)
        return net::kInfoPort;
    bool ok = false;
    // The value is null for a bare "info" with no equals sign. "info=5000" gives 5000, while
    // "info=70000" parses but is out of range and "info=" does not parse, so both end in the
    // default.
    const uint port = value ? QByteArray(value).toUInt(&ok, 10) : 0;
    // The pair was handed out as allocated copies that belong to the caller.
    avahi_free(key);
    avahi_free(value);
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : net::kInfoPort;
}

} // namespace

CAvahiBrowser::~CAvahiBrowser() {
    // The client has to go while m_poll still exists, since it works through that table.
    Stop();
}

void CAvahiBrowser::Start(Hooks hooks) {
    Stop();
    m_hooks = std::move(hooks);
    m_running = true;
    Connect();
}

void CAvahiBrowser::Stop() {
    m_running = false;
    // Dropped before the teardown, so that nothing below can reach the owner any more.
    m_hooks = {};
    Disconnect();
    // Empty again, so that the next search reports its first state even if it equals the last one.
    m_available.reset();
}

void CAvahiBrowser::Connect() {
    int error = 0;
    // The callback runs inside avahi_client_new already, before m_client is set: it uses its argument.
    AvahiClient* client = avahi_client_new(m_poll.Api(), AVAHI_CLIENT_NO_FAIL, OnClient, this, &error);
    // With AVAHI_CLIENT_NO_FAIL a daemon that is not running still yields a client, which waits in
    // the connecting state. No client at all means nothing is left to wait on, and no retry is
    // scheduled.
    if (!client) {
        qCInfo(lcBrowse) << "no system bus to reach the Avahi daemon:" << avahi_strerror(error);
        return SetAvailable(false);
    }
    m_client = client;
}

void CAvahiBrowser::Disconnect() {
    // Resolvers and browser go before the client: avahi_client_free frees whatever still hangs on
    // it, and freeing them afterwards would be a double free.
    for (auto& [name, instances] : m_seen)
        for (auto& [interface, seen] : instances)
            if (seen.resolver)
                avahi_service_resolver_free(seen.resolver);
    m_seen.clear();
    m_reported.clear();
    if (m_browser)
        avahi_service_browser_free(m_browser);
    m_browser = nullptr;
    if (m_client)
        avahi_client_free(m_client);
    m_client = nullptr;
}

void CAvahiBrowser::SetAvailable(bool available) {
    // An empty m_available equals neither true nor false, so the first call of a search always
    // gets through.
    if (m_available == available)
        return;
    m_available = available;
    if (m_hooks.available)
        m_hooks.available(available);
}

void CAvahiBrowser::ForgetAll() {
    // Taken out first because Disconnect clears m_reported without telling anyone. The hooks then
    // run on a local copy, when both maps are already empty.
    const auto reported = std::move(m_reported);
    m_reported.clear();
    Disconnect();
    for (const auto& [name, server] : reported)
        if (m_hooks.lost)
            m_hooks.lost(name);
}

void CAvahiBrowser::OnClient(AvahiClient* client, AvahiClientState state, void* self) {
    auto* me = static_cast<CAvahiBrowser*>(self);
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        me->SetAvailable(true);
        // The state can be entered more than once with the same client; Browse keeps the browser
        // it has.
        return me->Browse(client);
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        return;
    case AVAHI_CLIENT_CONNECTING:
        return me->SetAvailable(false);
    case AVAHI_CLIENT_FAILURE: {
        // Read now and captured by value, as the client may be freed before the timer fires.
        const bool gone = avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED;
        qCInfo(lcBrowse) << "the Avahi client failed:" << avahi_strerror(avahi_client_errno(client));
        // Not from inside the client's own callback: the servers go, and a new client waits for
        // the daemon when it went away.
        QTimer::singleShot(0, &me->m_context, [me, gone] {
            // Stop may have come in between; its search must not be revived.
            if (!me->m_running)
                return;
            me->ForgetAll();
            me->SetAvailable(false);
            // After any other failure the search stays unavailable until the next Start.
            if (gone)
                me->Connect();
        });
        return;
    }
    }
}

void CAvahiBrowser::Browse(AvahiClient* client) {
    if (m_browser)
        return;
    m_browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, kServiceType, nullptr,
                                          static_cast<AvahiLookupFlags>(0), OnBrowse, this);
    if (!m_browser) {
        qCInfo(lcBrowse) << "cannot browse:" << avahi_strerror(avahi_client_errno(client));
        SetAvailable(false);
    }
}

void CAvahiBrowser::OnBrowse(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol,
                             AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                             AvahiLookupResultFlags, void* self) {
    auto* me = static_cast<CAvahiBrowser*>(self);
    switch (event) {
    case AVAHI_BROWSER_NEW:
        return me->Appeared(avahi_service_browser_get_client(browser), interface, name, type, domain);
    case AVAHI_BROWSER_REMOVE:
        return me->Vanished(interface, QString::fromUtf8(name));
    case AVAHI_BROWSER_FAILURE:
        qCInfo(lcBrowse) << "browsing failed:"
                         << avahi_strerror(avahi_client_errno(avahi_service_browser_get_client(browser)));
        return;
    case AVAHI_BROWSER_ALL_FOR_NOW:
    case AVAHI_BROWSER_CACHE_EXHAUSTED:
        return;
    }
}

void CAvahiBrowser::Appeared(AvahiClient* client, AvahiIfIndex interface, const char* name, const char* type,
                             const char* domain) {
    Seen& seen = m_seen[QString::fromUtf8(name)][interface];
    // An instance announced again while its resolver is pending gets a fresh one. A server
    // resolved earlier stays in the entry until the new answer replaces it.
    if (seen.resolver)
        avahi_service_resolver_free(seen.resolver);
    seen.resolver =
        avahi_service_resolver_new(client, interface, AVAHI_PROTO_INET, name, type, domain, AVAHI_PROTO_INET,
                                   static_cast<AvahiLookupFlags>(0), OnResolve, this);
}

void CAvahiBrowser::OnResolve(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol,
                              AvahiResolverEvent event, const char* name, const char*, const char*,
                              const char*, const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                              AvahiLookupResultFlags, void* self) {
    auto* me = static_cast<CAvahiBrowser*>(self);
    const QString key = QString::fromUtf8(name);
    const auto instances = me->m_seen.find(key);
    if (instances == me->m_seen.end())
        return;
    const auto seen = instances->second.find(interface);
    // Only the resolver on record may answer for its entry; its pointer is compared before
    // anything is stored or freed.
    if (seen == instances->second.end() || seen->second.resolver != resolver)
        return;
    // One answer is enough: a server that changes is removed and announced anew.
    seen->second.resolver = nullptr;
    avahi_service_resolver_free(resolver);
    // A failed lookup leaves the entry without a server: Report passes over it, and the removal
    // event still erases it.
    if (event != AVAHI_RESOLVER_FOUND || !address || address->proto != AVAHI_PROTO_INET)
        return;
    char text[AVAHI_ADDRESS_STR_MAX] = {};
    avahi_address_snprint(text, sizeof text, address);
    seen->second.server = FoundServer{key, QString::fromLatin1(text), port, InfoPort(txt)};
    me->Report(key);
}

void CAvahiBrowser::Vanished(AvahiIfIndex interface, const QString& name) {
    const auto instances = m_seen.find(name);
    if (instances == m_seen.end())
        return;
    if (const auto seen = instances->second.find(interface); seen != instances->second.end()) {
        if (seen->second.resolver)
            avahi_service_resolver_free(seen->second.resolver);
        instances->second.erase(seen);
    }
    if (instances->second.empty())
        m_seen.erase(instances);
    // Also needed when other interfaces remain, as the one just erased may have been the one
    // reported.
    Report(name);
}

void CAvahiBrowser::Report(const QString& name) {
    std::optional<FoundServer> pick;
    const auto reported = m_reported.find(name);
    // The whole list is searched for the reported details before a pick counts. Say interface 3
    // resolves first and is reported, then interface 2: the pick is 2, but 3 still matches, so
    // nothing is said. When 3 vanishes, found runs again with the details of 2; when 2 goes too,
    // lost runs.
    if (const auto instances = m_seen.find(name); instances != m_seen.end())
        for (const auto& [interface, seen] : instances->second) {
            if (!seen.server)
                continue;
            if (reported != m_reported.end() && *seen.server == reported->second)
                return; // still there as reported
            if (!pick)
                pick = seen.server;
        }
    if (pick) {
        m_reported[name] = *pick;
        if (m_hooks.found)
            m_hooks.found(*pick);
    } else if (reported != m_reported.end()) {
        // An instance that vanishes before it was ever resolved has no entry here and ends without
        // a lost.
        m_reported.erase(reported);
        if (m_hooks.lost)
            m_hooks.lost(name);
    }
}

} // namespace tavo::lan
