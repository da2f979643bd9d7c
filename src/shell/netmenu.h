// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The network menu's entries as the own server and the connection to another come and go.
#pragma once

#include <QAction>

#include <functional>
#include <initializer_list>

namespace tavo {

class CNetMenu {
public:
    // `action` finds a command's menu entry; `changed` follows every change of the network state.
    CNetMenu(std::function<QAction*(int)> action, std::function<void()> changed);

    void Enable(std::initializer_list<int> ids, bool enabled);

    void ServerOpened();
    void ServerClosed();
    void SeatAdmitted(int seat, bool allowPlayTicked);
    void SeatFreed(int seat);
    void ServerGameStarted();
    void AllowPlayChanged(int seat, bool plays);
    void LocksChanged(bool lockedForAll, bool lockedForAnonymous);
    void ClientConnected();
    void ClientDisconnected();
    void ClientGameStarted();

private:
    std::function<QAction*(int)> m_action;
    std::function<void()> m_changed;
};

} // namespace tavo
