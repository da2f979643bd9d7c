// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Joining another copy's server and leaving it again.
#include "shell/clientlink.h"

#include "common/commandids.h"
#include "game/game.h"
#include "lobby/addresshistory.h"
#include "lobby/connectdialog.h"
#include "net/netwindow.h"
#include "net/roster.h"
#include "online/endpoints.h"
#include "online/fetch.h"
#include "online/servicecontract.h"
#include "platform/settings.h"
#include "shell/connectattempt.h"
#include "shell/login.h"

#include <QHostAddress>

namespace tavo {

CClientLink::CClientLink(CGame& game, net::INetWindow& window, net::CRoster& roster, Login& login,
                         CConnectAttempt& attempt, online::CFetcher& fetcher, IUserInterface& ui,
                         const CSettings& settings, QString startDir, QWidget* parent, Hooks hooks)
    : m_game(game), m_window(window), m_roster(roster), m_login(login), m_attempt(attempt),
      m_fetcher(fetcher), m_ui(ui), m_settings(settings), m_startDir(std::move(startDir)), m_parent(parent),
      m_hooks(std::move(hooks)) {}

CClientLink::~CClientLink() = default;

void CClientLink::Attach(QTcpSocket* socket) {
    m_client = std::make_unique<net::CGameClient>(m_game, m_window, m_roster);
    m_client->m_anonymous = m_login.anonymous;
    m_client->m_nickname = m_login.nickname.toStdString();
    m_client->m_authToken = m_login.token;
    m_client->Attach(socket);
    CAddressHistory(m_startDir).Add(m_login.serverAddress);
}

void CClientLink::ConnectTo(const QHostAddress& address, quint16 port) {
    m_client = std::make_unique<net::CGameClient>(m_game, m_window, m_roster);
    m_client->ConnectTo(address, port);
}

void CClientLink::ConnectToServer(const QString& address) {
    m_attempt.Start(address);
}

void CClientLink::Disconnect() {
    // Still trying: the attempt is abandoned, nothing was joined that could be left.
    if (!m_client) {
        m_attempt.Abandon();
        m_hooks.stopProgress();
        m_window.ClearConsole();
        m_window.SetConsoleLine(0, tr("Verbindungsversuch abgebrochen.").toStdString());
        m_window.OnClientDisconnected();
        return;
    }
    m_client.reset(); // the server sees the connection close
    m_roster.Clear();
    m_window.ClearConsole();
    m_window.AppendLine(tr("Du hast das Spiel verlassen.").toStdString(), m_game.State().g_systemColour,
                        true);
    m_game.LeaveNetwork();
    m_window.OnClientDisconnected();
}

void CClientLink::BindCommands(const BindCommand& bind) {
    bind(cmd::kConnect, [this] { OnConnectCommand(); });
    bind(cmd::kDisconnect, [this] { Disconnect(); });
}

void CClientLink::OnConnectCommand() {
    CConnectDlg dialog(
        m_ui, m_settings,
        [this](std::function<void(bool, const QByteArray&)> done) {
            m_fetcher.FetchService(online::BuildRequest(service::kServerList, {{"action", "show"}}),
                                   std::move(done));
        },
        m_parent);
    dialog.m_anonymous = m_login.anonymous;
    dialog.m_nick = m_login.nickname;
    dialog.m_password = m_login.password;
    dialog.m_dir = m_startDir;
    dialog.m_infoPort = m_infoPort;
    dialog.SetLanBrowser(m_lanBrowser);
    if (m_settings.Value(setting::kServiceBase).isEmpty())
        dialog.m_listUnavailable = ServiceNotSetText(tr("Die Liste der öffentlichen Server")) +
                                   tr("\n\nMit einer Adresse, die Du kennst, kannst Du Dich "
                                      "trotzdem verbinden.");
    const int result = dialog.exec();
    if (result == CConnectDlg::kOpenPublicServer)
        return m_hooks.openPublicServer();
    if (result != QDialog::Accepted)
        return;
    m_window.ClearConsole();
    m_window.SetConsoleLine(0, tr("Suche nach Server...bitte warten...").toStdString());
    m_window.SetConsoleLine(1, {});
    m_hooks.startProgress();
    m_hooks.repaintConsole();
    m_login.anonymous = dialog.m_anonymous;
    m_login.nickname = dialog.m_nick;
    m_login.password = dialog.m_password;
    m_attempt.Start(dialog.m_address);
}

} // namespace tavo
