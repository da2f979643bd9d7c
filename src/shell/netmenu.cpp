// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The network menu's entries follow the server and the connection: what can be done is enabled.
#include "shell/netmenu.h"

#include "common/commandids.h"
#include "game/gamestate.h"

#include <QAction>

#include <array>

namespace tavo {

// Enables, greys and ticks the network entries as the own server, its seats and a client
// connection change. The class keeps no network state itself: each event method writes straight to
// the actions that `m_action` finds. Opening a server and connecting as a client grey the same
// three entries, and the matching close or disconnect gives them back. Opening, closing,
// connecting, disconnecting and game starts call `m_changed` before they touch any entry; seat and
// lock events do not.
CNetMenu::CNetMenu(std::function<QAction*(int)> action, std::function<void()> changed)
    : m_action(std::move(action)), m_changed(std::move(changed)) {}

namespace {
// Indexed by seat, in the same order as the table below: seat 1 picks kKickBlue and
// kAllowPlayBlue. Green has no entry here, so a seat must be 0 to 2.
constexpr std::array<int, 3> kKickCommand{cmd::kKickRed, cmd::kKickBlue, cmd::kKickYellow};
constexpr std::array<int, 3> kAllowPlayCommand{cmd::kAllowPlayRed, cmd::kAllowPlayBlue,
                                               cmd::kAllowPlayYellow};
constexpr std::array<int, 4> kStartCommand{cmd::kStartWithRed, cmd::kStartWithBlue, cmd::kStartWithYellow,
                                           cmd::kStartWithGreen};
} // namespace

// A number without a menu entry is skipped. The direct `m_action(...)->` calls in this class have
// no such check and need the entry to exist.
void CNetMenu::Enable(std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        if (QAction* action = m_action(id))
            action->setEnabled(enabled);
}

void CNetMenu::ServerOpened() {
    m_changed();
    Enable({cmd::kConnect, cmd::kOpenPrivateServer, cmd::kOpenPublicServer}, false);
    Enable({cmd::kCloseServer, cmd::kServerNick, cmd::kClientAddresses, cmd::kLockAll, cmd::kLockAnonymous},
           true);
    for (int id : kStartCommand)
        Enable({id}, true);
}

void CNetMenu::ServerClosed() {
    m_changed();
    // kGameNew is included because ServerGameStarted greys it.
    Enable({cmd::kConnect, cmd::kOpenPrivateServer, cmd::kOpenPublicServer, cmd::kGameNew}, true);
    Enable({cmd::kCloseServer, cmd::kServerNick, cmd::kClientAddresses, cmd::kLockAll, cmd::kLockAnonymous},
           false);
    for (int id : kStartCommand)
        Enable({id}, false);
    // Runs for every seat, occupied or not; greying a grey entry changes nothing.
    for (int s = 0; s < kSeats; ++s)
        SeatFreed(s);
    // ServerOpened enables both locks, so both must be unticked by then to agree with the rule in
    // LocksChanged.
    m_action(cmd::kLockAll)->setChecked(false);
    m_action(cmd::kLockAnonymous)->setChecked(false);
}

void CNetMenu::SeatAdmitted(int seat, bool allowPlayTicked) {
    Enable({kKickCommand[static_cast<std::size_t>(seat)], kAllowPlayCommand[static_cast<std::size_t>(seat)]},
           true);
    // SeatFreed leaves the old tick in place, so it is set afresh for whoever takes the seat.
    m_action(kAllowPlayCommand[static_cast<std::size_t>(seat)])->setChecked(allowPlayTicked);
}

void CNetMenu::SeatFreed(int seat) {
    Enable({kKickCommand[static_cast<std::size_t>(seat)], kAllowPlayCommand[static_cast<std::size_t>(seat)]},
           false);
}

void CNetMenu::ServerGameStarted() {
    m_changed();
    Enable({cmd::kGameNew}, false);
}

void CNetMenu::AllowPlayChanged(int seat, bool plays) {
    m_action(kAllowPlayCommand[static_cast<std::size_t>(seat)])->setChecked(plays);
}

// The two locks exclude each other: while one is on, the other is grey.
void CNetMenu::LocksChanged(bool lockedForAll, bool lockedForAnonymous) {
    // With `lockedForAll` alone, kLockAll is ticked and enabled while kLockAnonymous is unticked
    // and grey. setChecked does not emit `triggered`, so no menu command runs from here.
    m_action(cmd::kLockAll)->setChecked(lockedForAll);
    m_action(cmd::kLockAnonymous)->setChecked(lockedForAnonymous);
    m_action(cmd::kLockAll)->setEnabled(!lockedForAnonymous);
    m_action(cmd::kLockAnonymous)->setEnabled(!lockedForAll);
}

void CNetMenu::ClientConnected() {
    m_changed();
    Enable({cmd::kConnect, cmd::kOpenPrivateServer, cmd::kOpenPublicServer}, false);
    Enable({cmd::kClientNick, cmd::kDisconnect}, true);
}

void CNetMenu::ClientDisconnected() {
    m_changed();
    // Also lifts what ClientGameStarted greyed; without a started game, enabling those two again
    // does no harm.
    Enable({cmd::kConnect, cmd::kOpenPrivateServer, cmd::kOpenPublicServer, cmd::kGameNew, cmd::kPlayerStats},
           true);
    Enable({cmd::kClientNick, cmd::kDisconnect}, false);
}

void CNetMenu::ClientGameStarted() {
    m_changed();
    Enable({cmd::kGameNew, cmd::kPlayerStats}, false);
}

} // namespace tavo
