// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// This copy's connection to another copy's server: joining from the connect dialog or an address,
// and leaving.
#pragma once

#include "net/client.h"
#include "net/wire.h"
#include "shell/commandtable.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>

class QHostAddress;
class QTcpSocket;
class QWidget;

namespace tavo {

class CConnectAttempt;
class CGame;
class CSettings;
class IUserInterface;
struct Login;
namespace lan {
class IBrowser;
}
namespace net {
class CRoster;
class INetWindow;
} // namespace net
namespace online {
class CFetcher;
}

class CClientLink {
    Q_DECLARE_TR_FUNCTIONS(tavo::CClientLink)

public:
    // The window's part: the progress timer, the console's repaint, and the public server the
    // connect dialog may open instead.
    struct Hooks {
        std::function<void()> startProgress;
        std::function<void()> stopProgress;
        std::function<void()> repaintConsole;
        std::function<void()> openPublicServer;
    };

    CClientLink(CGame& game, net::INetWindow& window, net::CRoster& roster, Login& login,
                CConnectAttempt& attempt, online::CFetcher& fetcher, IUserInterface& ui,
                const CSettings& settings, QString startDir, QWidget* parent, Hooks hooks);
    ~CClientLink();

    net::CGameClient* Client() const { return m_client.get(); }
    void SetInfoPort(quint16 port) { m_infoPort = port; }
    // The search for servers on the local network that the connect dialog runs.
    void SetLanBrowser(lan::IBrowser* browser) { m_lanBrowser = browser; }

    // The attempt's socket becomes the client, logged in as the attempt's login.
    void Attach(QTcpSocket* socket);
    void ConnectTo(const QHostAddress& address, quint16 port);
    void ConnectToServer(const QString& address);
    // "Verbinden": the connect dialog, then an attempt to the chosen address.
    void OnConnectCommand();
    // Gives up an attempt under way, or leaves the joined game.
    void Disconnect();
    // "Verbinden mit Server..." and "Verbindung trennen".
    void BindCommands(const BindCommand& bind);
    // Leaving the program: the connection just closes.
    void Drop() { m_client.reset(); }
    // After a lost connection: the same server again, under the name the player had there.
    void Reconnect();

private:
    std::unique_ptr<net::CGameClient> MakeClient();
    // The connection ended; a lost one is offered again.
    void Closed(bool lost);

    CGame& m_game;
    net::INetWindow& m_window;
    net::CRoster& m_roster;
    Login& m_login;
    CConnectAttempt& m_attempt;
    online::CFetcher& m_fetcher;
    IUserInterface& m_ui;
    const CSettings& m_settings;
    QString m_startDir;
    QWidget* m_parent;
    Hooks m_hooks;
    quint16 m_infoPort = net::kInfoPort;
    lan::IBrowser* m_lanBrowser = nullptr;
    std::unique_ptr<net::CGameClient> m_client;
    // How the last connection was made, and the name to join again under (empty: as the login has it).
    std::function<void()> m_reconnect;
    std::string m_rejoinName;
};

} // namespace tavo
