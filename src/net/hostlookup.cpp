// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Host-name lookups on QHostInfo.
#include "net/hostlookup.h"

#include <QHostAddress>
#include <QHostInfo>

namespace tavo::net {

// The returned id is the one later passed to the answer, so a caller can match the two. With this
// object as context, no answer arrives after its destruction.
int CQtHostLookup::LookUpAddress(const QString& address, ReverseAnswer answer) {
    return QHostInfo::lookupHost(address, this, [answer](const QHostInfo& info) {
        const bool ok = info.error() == QHostInfo::NoError && !info.hostName().isEmpty();
        answer(info.lookupId(), ok, ok ? info.hostName() : QString());
    });
}

bool CQtHostLookup::LookUpOwnAddresses(OwnAnswer answer) {
    const QString name = QHostInfo::localHostName();
    if (name.isEmpty())
        return false;
    LookUpName(name, std::move(answer));
    // True means only that the lookup was started; its result comes through the answer.
    return true;
}

void CQtHostLookup::LookUpName(const QString& name, OwnAnswer answer) {
    QHostInfo::lookupHost(name, this, [answer](const QHostInfo& info) {
        QStringList addresses;
        // Only IPv4 addresses are kept, so a host with IPv6 alone is reported as a failure with an
        // empty list.
        for (const QHostAddress& address : info.addresses())
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                addresses << address.toString();
        answer(info.error() == QHostInfo::NoError && !addresses.isEmpty(), addresses);
    });
}

} // namespace tavo::net
