// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The public listing of an open server: its own addresses looked up, tried one after the other
// in the public list, and the mode it runs in told as a status; a failed listing makes it private.
#pragma once

#include "common/listingstatus.h"
#include "net/server.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace tavo::net {

class CListingAnnouncer {
public:
    // `listed` runs once an address is in the list; `closeInfoPort` when none could be entered.
    CListingAnnouncer(CGame& game, INetWindow& window, IHostLookup& lookup, std::function<void()> listed,
                      std::function<void()> closeInfoPort);
    ~CListingAnnouncer();

    void SetListing(IListing* listing) { m_listing = listing; }
    // The server has opened: its addresses are looked up, and a public one is listed.
    void Start();
    // The server closed: late answers change nothing.
    void Stop();
    const QString& PublicAddress() const { return m_publicAddress; }

private:
    void OnOwnAddresses(bool ok, const QStringList& addresses);
    void TryListing(const QStringList& addresses, int k, int lastAnswer);
    void Tell();

    CGame& m_game;
    INetWindow& m_window;
    IHostLookup& m_lookup;
    std::function<void()> m_listed;
    std::function<void()> m_closeInfoPort;
    IListing* m_listing = nullptr;
    QString m_publicAddress;
    ListingStatus m_status;
    std::shared_ptr<bool> m_alive;
};

} // namespace tavo::net
