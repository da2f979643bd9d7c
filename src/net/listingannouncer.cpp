// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The own addresses of an open server and its entry in the public list.
#include "net/listingannouncer.h"

#include "net/hostlookup.h"
#include "net/netwindow.h"

namespace tavo::net {

namespace {

// As the public list sorts addresses: private ones are reached through a router.
bool BehindRouter(const std::string& address) {
    return address.rfind("192.168", 0) == 0 || address.rfind("172.16", 0) == 0 ||
           address.rfind("127", 0) == 0 || address.rfind("10.", 0) == 0;
}

} // namespace

CListingAnnouncer::CListingAnnouncer(CGame& game, INetWindow& window, IHostLookup& lookup,
                                     std::function<void()> listed, std::function<void()> closeInfoPort)
    : m_game(game), m_window(window), m_lookup(lookup), m_listed(std::move(listed)),
      m_closeInfoPort(std::move(closeInfoPort)) {}

CListingAnnouncer::~CListingAnnouncer() {
    Stop();
}

void CListingAnnouncer::Tell() {
    m_window.OnListingStatus(m_status);
}

void CListingAnnouncer::Start() {
    // A new token on each start destroys the old one, so the weak copies held by callbacks of an
    // earlier start expire and a late answer cannot touch this run.
    m_alive = std::make_shared<bool>(true);
    m_publicAddress.clear();
    m_status = {};
    Tell();
    // The callback holds the token weakly. A shared copy would keep it alive past Stop(), and the
    // check before `this` is used would always pass.
    const std::weak_ptr<bool> alive = m_alive;
    m_lookup.LookUpOwnAddresses([this, alive](bool ok, const QStringList& addresses) {
        if (!alive.expired())
            OnOwnAddresses(ok, addresses);
    });
}

void CListingAnnouncer::Stop() {
    m_alive.reset();
    m_publicAddress.clear();
}

void CListingAnnouncer::OnOwnAddresses(bool ok, const QStringList& addresses) {
    // After a failed lookup the status stays as Start() told it, no listing is tried and a public
    // game keeps its flag.
    if (!ok)
        return;
    m_status.mode = ListingStatus::Mode::Private;
    Tell();
    // `k` counts from 1, so address `k` is `addresses[k - 1]`; the last answer starts as 0,
    // meaning none came yet.
    TryListing(addresses, 1, 0);
}

// The addresses are tried one after the other, each as its listing answers.
void CListingAnnouncer::TryListing(const QStringList& addresses, int k, int lastAnswer) {
    const GameState& st = m_game.State();
    for (; k <= addresses.size(); ++k) {
        const std::string address = addresses[k - 1].toStdString();
        if (!st.g_publicGame || !m_listing) {
            m_status.addresses.push_back(
                {st.g_publicGame ? ListingStatus::Kind::Local : ListingStatus::Kind::Unknown, address});
            Tell();
            continue;
        }
        // Shown as local until the list answers. The loop returns after the request, so this entry
        // is still the last one when the callback corrects its kind through `back()`.
        m_status.addresses.push_back({ListingStatus::Kind::Local, address});
        Tell();
        m_publicAddress = addresses[k - 1];
        const std::weak_ptr<bool> alive = m_alive;
        m_listing->InsertListing(m_publicAddress, [this, alive, addresses, k, address](int answer) {
            if (alive.expired())
                return;
            if (answer != 1) {
                m_publicAddress.clear();
                m_status.mode = ListingStatus::Mode::Private;
                Tell();
                // Goes on behind the refused address and hands its answer along. With two
                // addresses answered 2 and then 0, the end of the list is reached with 0, so the
                // notice is NotListed, not BehindRouter.
                TryListing(addresses, k + 1, answer);
                return;
            }
            m_status.mode = ListingStatus::Mode::Public;
            m_status.addresses.back().kind =
                BehindRouter(address) ? ListingStatus::Kind::Router : ListingStatus::Kind::Internet;
            // The rest are shown as the private ones are.
            for (int rest = k + 1; rest <= addresses.size(); ++rest)
                m_status.addresses.push_back({ListingStatus::Kind::Local, addresses[rest - 1].toStdString()});
            Tell();
            m_listed();
        });
        return;
    }
    // Reached when no address is left to try, also for an empty list or when no listing object is
    // set. A private game passes by unchanged; a public one is made private here.
    if (st.g_publicGame && m_publicAddress.isEmpty()) {
        m_closeInfoPort();
        m_game.SetPublicGame(false);
        m_window.OnServerNotice(lastAnswer == 2 ? ServerNotice::BehindRouter : ServerNotice::NotListed);
    }
}

} // namespace tavo::net
