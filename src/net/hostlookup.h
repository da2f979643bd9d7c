// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Host-name lookups of the server: the clients' names and its own addresses; tests replace them.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace tavo::net {

class IHostLookup {
public:
    virtual ~IHostLookup() = default;
    // Starts the reverse lookup of a dotted address; the answer names the returned id.
    // `ok` false: the lookup failed and `host` is empty.
    using ReverseAnswer = std::function<void(int id, bool ok, const QString& host)>;
    virtual int LookUpAddress(const QString& address, ReverseAnswer answer) = 0;
    // The IPv4 addresses of this computer's host name; false when the name cannot be read or
    // the lookup not started.
    using OwnAnswer = std::function<void(bool ok, const QStringList& addresses)>;
    virtual bool LookUpOwnAddresses(OwnAnswer answer) = 0;
    // The IPv4 addresses of a host name or dotted address, for connecting to a server.
    virtual void LookUpName(const QString& name, OwnAnswer answer) = 0;
};

// On QHostInfo: asynchronous, answered on the main loop.
class CQtHostLookup : public QObject, public IHostLookup {
    Q_OBJECT
public:
    using QObject::QObject;
    int LookUpAddress(const QString& address, ReverseAnswer answer) override;
    bool LookUpOwnAddresses(OwnAnswer answer) override;
    void LookUpName(const QString& name, OwnAnswer answer) override;
};

} // namespace tavo::net
