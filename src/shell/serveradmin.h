// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hosting from the window: opening the private or public server, closing it with its listing, and
// the host's menu commands for the seats and locks.
#pragma once

#include "net/server.h"
#include "shell/commandtable.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

class QWidget;

namespace tavo {

class CGame;
class CNoticeBoxes;
class CSettings;
class IUserInterface;
namespace lan {
class IAnnouncer;
}
namespace net {
class CRoster;
class IHostLookup;
class INetWindow;
} // namespace net
namespace online {
class COnlineServices;
}

class CServerAdmin {
    Q_DECLARE_TR_FUNCTIONS(tavo::CServerAdmin)

public:
    // What the window does around the server: the guestbook timer and the console's repaint.
    struct Hooks {
        std::function<void()> listed;
        std::function<void()> unlisting;
        std::function<void()> repaintConsole;
    };

    CServerAdmin(CGame& game, net::INetWindow& window, net::CRoster& roster, online::COnlineServices& online,
                 CNoticeBoxes& boxes, IUserInterface& ui, const CSettings& settings, QWidget* parent,
                 Hooks hooks);
    ~CServerAdmin();

    net::CGameServer* Server() const { return m_server.get(); }
    void SetLookup(net::IHostLookup* lookup) { m_lookup = lookup; }
    void SetOptions(net::ServerOptions options) { m_options = std::move(options); }
    // Announces an open server on the local network, and withdraws it when it closes.
    void SetAnnouncer(lan::IAnnouncer* announcer) { m_announcer = announcer; }

    bool Open() { return Open(m_options); }
    bool Open(net::ServerOptions options);
    void OpenPrivate();
    void OpenPublic();
    void Close();
    // Leaving: the server goes without its close; the listing is the caller's to remove.
    void Drop();
    // Removes the public listing; `done` runs once the request has answered or its time limit passed.
    void RemoveListing(std::function<void()> done);

    // The host's menu commands.
    void BindCommands(const BindCommand& bind);

    void StartGameWith(int colour);
    void ToggleAllowPlay(int seat);
    void Kick(int seat);
    void ToggleLockAll();
    void ToggleLockAnonymous();
    void ShowClientAddresses();

private:
    CGame& m_game;
    net::INetWindow& m_window;
    net::CRoster& m_roster;
    online::COnlineServices& m_online;
    CNoticeBoxes& m_boxes;
    IUserInterface& m_ui;
    const CSettings& m_settings;
    QWidget* m_parent;
    Hooks m_hooks;
    void Announce(const net::ServerOptions& options);

    net::IHostLookup* m_lookup = nullptr;
    lan::IAnnouncer* m_announcer = nullptr;
    net::ServerOptions m_options;
    std::unique_ptr<net::CGameServer> m_server;
    // A closed public server whose listing is still being removed.
    bool m_unlisting = false;
};

} // namespace tavo
