// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names and addresses of servers on the local network.
#include "lan/lan.h"

#include "net/wire.h"

#include <QNetworkInterface>
#include <QSysInfo>

#include <algorithm>

namespace tavo::lan {

QString ServerName(const QString& publicName) {
    QString name = publicName.trimmed();
    if (name.isEmpty())
        name = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    if (name.isEmpty())
        name = QStringLiteral("TAVO");
    // Cut at a whole character, so that a long name stays valid UTF-8.
    while (name.toUtf8().size() > kMaxNameBytes)
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
    return name;
}

QString ConnectAddress(const FoundServer& server) {
    if (server.gamePort == net::kGamePort)
        return server.host;
    return server.host + QLatin1Char(':') + QString::number(server.gamePort);
}

HostAndPort SplitAddress(const QString& address) {
    // One colon only: an IPv6 literal has several and stays as it is.
    if (address.count(QLatin1Char(':')) != 1)
        return {address, std::nullopt};
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    const QString digits = address.mid(colon + 1);
    bool ok = false;
    const uint port = digits.toUInt(&ok, 10);
    const bool onlyDigits = std::all_of(
        digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (!ok || !onlyDigits || digits.size() > 5 || port == 0 || port > 65535 || colon == 0)
        return {address, std::nullopt};
    return {address.left(colon), static_cast<quint16>(port)};
}

std::optional<int> AnnounceInterface(const QHostAddress& bind) {
    if (bind == QHostAddress(QHostAddress::AnyIPv4) || bind == QHostAddress(QHostAddress::Any))
        return -1;
    if (bind.isLoopback())
        return std::nullopt; // nobody else on the network could reach it
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().isEqual(bind, QHostAddress::TolerantConversion))
                return interface.index();
    return std::nullopt;
}

} // namespace tavo::lan
