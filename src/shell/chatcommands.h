// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying out what a chat line asks for: the host's and a client's commands, or the line said in
// the chat.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace tavo {

class CChatView;
class CGame;
class CServerAdmin;
class CSettings;
class IUserInterface;
namespace net {
class CGameClient;
}
namespace online {
class COnlineServices;
}

class CChatCommands {
    Q_DECLARE_TR_FUNCTIONS(tavo::CChatCommands)

public:
    // How the window joins and leaves a server.
    struct Hooks {
        std::function<void(const QString& address)> connect;
        std::function<void()> disconnect;
        std::function<net::CGameClient*()> client; // the connection to a server, if any
    };

    CChatCommands(CGame& game, CServerAdmin& admin, online::COnlineServices& online, CChatView& chat,
                  QLineEdit& input, IUserInterface& ui, const CSettings& settings, QWidget* parent,
                  Hooks hooks);

    // The input's line: a refused command keeps it for correction.
    void Enter();

private:
    CGame& m_game;
    CServerAdmin& m_admin;
    online::COnlineServices& m_online;
    CChatView& m_chat;
    QLineEdit& m_input;
    IUserInterface& m_ui;
    const CSettings& m_settings;
    QWidget* m_parent;
    Hooks m_hooks;
};

} // namespace tavo
