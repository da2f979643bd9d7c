// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the own nickname: the host's and a client's, with their rules, and the login check in a
// public game.
#pragma once

#include "shell/commandtable.h"
#include "shell/login.h"

#include <QCoreApplication>

#include <functional>
#include <string>

class QWidget;

namespace tavo {

class CGame;
class CSettings;
class IUserInterface;
namespace net {
class CRoster;
}
namespace online {
class CFetcher;
}

class CNickChange {
    Q_DECLARE_TR_FUNCTIONS(tavo::CNickChange)

public:
    // How the window carries a rename out: packets and the chat input.
    struct Hooks {
        std::function<void(const std::string& old, const std::string& name)>
            sendHostRename;                                             // to every client
        std::function<void(const std::string& name)> sendRenameRequest; // to the server
        std::function<void(const std::string& token)> clientToken;
        std::function<void()> clearChatInput;
    };

    CNickChange(CGame& game, net::CRoster& roster, Login& login, IUserInterface& ui,
                const CSettings& settings, online::CFetcher& fetcher, QWidget* parent, Hooks hooks);

    // The nickname dialog and its checks; `host` chooses the host's texts and way.
    void Change(bool host);
    // The two "Nickname ändern", the host's and a client's.
    void BindCommands(const BindCommand& bind);
    void RenameHost(const std::string& name);

private:
    void NickCheckWorker();

    CGame& m_game;
    net::CRoster& m_roster;
    Login& m_login;
    IUserInterface& m_ui;
    const CSettings& m_settings;
    online::CFetcher& m_fetcher;
    QWidget* m_parent;
    Hooks m_hooks;
};

} // namespace tavo
