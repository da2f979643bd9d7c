// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Game servers on the local network: a server announces itself by DNS-SD, the connect dialog
// browses for them. These interfaces keep the daemon behind them, so that the dialog and the hosts
// are tested with stand-ins; the Avahi implementations are in avahiannouncer.h and avahibrowser.h.
#pragma once

#include <QHostAddress>
#include <QString>

#include <functional>
#include <optional>

namespace tavo::lan {

// The DNS-SD service type of a game server; its port is the game port.
inline constexpr char kServiceType[] = "_tavo._tcp";
// The TXT key that names the info port.
inline constexpr char kInfoKey[] = "info";
// The longest instance name DNS-SD takes, in UTF-8 bytes.
inline constexpr int kMaxNameBytes = 63;

// What a server announces. Interface -1 is every interface.
struct Announcement {
    QString name;
    quint16 gamePort = 0;
    quint16 infoPort = 0;
    int interfaceIndex = -1;
};

class IAnnouncer {
public:
    // Announced under the name given back (a taken name gets a number), or not, and why.
    using Report = std::function<void(bool announced, const QString& nameOrReason)>;
    virtual ~IAnnouncer() = default;
    // Replaces what was announced before; stays announced while the daemon comes and goes.
    virtual void Announce(const Announcement& what) = 0;
    // The server is gone: its announcement is withdrawn. Nothing when none was made.
    virtual void Withdraw() = 0;
};

// A server one of the network's machines announced, resolved to an IPv4 address.
struct FoundServer {
    QString name; // the instance name: the same name on two interfaces is one server
    QString host; // dotted IPv4 address
    quint16 gamePort = 0;
    quint16 infoPort = 0;
    friend bool operator==(const FoundServer&, const FoundServer&) = default;
};

class IBrowser {
public:
    struct Hooks {
        // Found, or found again with other details.
        std::function<void(const FoundServer& server)> found;
        std::function<void(const QString& name)> lost;
        // Whether the search can run at all: false while there is no daemon to ask.
        std::function<void(bool available)> available;
    };
    virtual ~IBrowser() = default;
    // Starts a new search: what was found before is reported again.
    virtual void Start(Hooks hooks) = 0;
    // Ends the search; no hook runs after it.
    virtual void Stop() = 0;
};

// The instance name of a server: its public name, else this machine's host name.
QString ServerName(const QString& publicName);
// The address the connect dialog shows for a server: the host, with ":port" unless the game's own.
QString ConnectAddress(const FoundServer& server);
// An address typed or chosen: the host, and the port when it ends in ":port" (1 to 65535).
struct HostAndPort {
    QString host;
    std::optional<quint16> port;
};
HostAndPort SplitAddress(const QString& address);
// Where a server listening on `bind` is announced: -1 on every interface for any address, the
// interface that holds a given address, none for loopback or an address no interface holds.
std::optional<int> AnnounceInterface(const QHostAddress& bind);

} // namespace tavo::lan
