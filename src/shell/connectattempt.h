// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One attempt to join a server from the window: the login unless anonymous, the name lookup, the
// connection to the game port, every failure with its box, and the progress line.
#pragma once

#include "shell/login.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <functional>

namespace tavo {

class IUserInterface;
namespace net {
class IConsoleView;
class IHostLookup;
} // namespace net
namespace online {
class CFetcher;
}

class CConnectAttempt : public QObject {
    Q_OBJECT
public:
    // `connected` takes over the socket; `ended` runs when the attempt is over either way, then
    // `failed` when it came to nothing.
    struct Hooks {
        std::function<void()> started;
        std::function<void(QTcpSocket* socket)> connected;
        std::function<void()> ended;
        std::function<void()> failed;
        std::function<void()> repaintConsole;
    };

    CConnectAttempt(Login& login, online::CFetcher& fetcher, IUserInterface& ui, net::IConsoleView& console,
                    QWidget* parent, Hooks hooks);
    ~CConnectAttempt() override;

    void SetLookup(net::IHostLookup* lookup) { m_lookup = lookup; }
    void SetGamePort(quint16 port) { m_gamePort = port; }
    // How long the connection to the game port may take.
    void SetConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    // Abandons an attempt under way and starts one for the host name or dotted address.
    void Start(const QString& address);
    // The progress line grows by one mark every tick, up to 30, and starts again.
    void ProgressTick();
    // Gives up the attempt under way: its answers come to nothing.
    void Abandon();

private:
    void ResolveAndConnect(int attempt);
    void Failed(int attempt);
    void DropSocket();

    Login& m_login;
    online::CFetcher& m_fetcher;
    IUserInterface& m_ui;
    net::IConsoleView& m_console;
    QWidget* m_parent;
    Hooks m_hooks;
    net::IHostLookup* m_lookup = nullptr;
    quint16 m_gamePort = 0;
    int m_attempt = 0; // a newer attempt abandons the older one
    int m_dotCount = 1;
    int m_connectTimeoutMs = 10000;
    QPointer<QTcpSocket> m_connecting;
};

} // namespace tavo
