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
#include "platform/userinterface.h"
#include "shell/connectattempt.h"
#include "shell/login.h"

#include <QHostAddress>

#include <utility>

namespace tavo {

// Holds this copy's connection to a server in m_client, with the steps to open, repeat and end it.
// The connect dialog or an address starts m_attempt, whose socket comes in through Attach, while
// ConnectTo opens a connection directly; both get a fresh client from MakeClient and store in
// m_reconnect how to do the same again. When a connection is lost, Closed asks the player, and
// Reconnect runs that function, passing the old name to MakeClient through m_rejoinName.
// Disconnect ends either an attempt or a joined game.
CClientLink::CClientLink(CGame& game, net::INetWindow& window, net::CRoster& roster, Login& login,
                         CConnectAttempt& attempt, online::CFetcher& fetcher, IUserInterface& ui,
                         const CSettings& settings, QString startDir, QWidget* parent, Hooks hooks)
    : m_game(game), m_window(window), m_roster(roster), m_login(login), m_attempt(attempt),
      m_fetcher(fetcher), m_ui(ui), m_settings(settings), m_startDir(std::move(startDir)), m_parent(parent),
      m_hooks(std::move(hooks)) {}

CClientLink::~CClientLink() = default;

// Fills a new client from m_login and hands it over unconnected. A pending m_rejoinName overrides
// the nickname and the anonymous flag, but not the token. The exchange empties it, so it serves
// one client and the next joins as the login says.
std::unique_ptr<net::CGameClient> CClientLink::MakeClient() {
    auto client = std::make_unique<net::CGameClient>(m_game, m_window, m_roster);
    client->m_anonymous = m_login.anonymous;
    client->m_nickname = m_login.nickname.toStdString();
    client->m_authToken = m_login.token;
    // Back as itself: a name of its own (a nickname, or one taken by a rename) is joined under again.
    if (std::string rejoin = std::exchange(m_rejoinName, {}); !rejoin.empty()) {
        client->m_anonymous = false;
        client->m_nickname = std::move(rejoin);
    }
    // The client is the context object too, so the handler goes with it and a discarded client no
    // longer reaches Closed.
    QObject::connect(client.get(), &net::CGameClient::Closed, client.get(),
                     [this](bool lost) { Closed(lost); });
    return client;
}

// The function keeps its own copy of the address, so a later change of m_login does not redirect
// the reconnect, which goes through a new attempt.
void CClientLink::Attach(QTcpSocket* socket) {
    m_client = MakeClient();
    m_client->Attach(socket);
    CAddressHistory(m_startDir).Add(m_login.serverAddress);
    m_reconnect = [this, address = m_login.serverAddress] { m_attempt.Start(address); };
}

// Uses no attempt and adds nothing to the address history; a reconnect repeats this very call,
// which stores the function anew.
void CClientLink::ConnectTo(const QHostAddress& address, quint16 port) {
    m_client = MakeClient();
    m_client->ConnectTo(address, port);
    m_reconnect = [this, address, port] { ConnectTo(address, port); };
}

void CClientLink::ConnectToServer(const QString& address) {
    // A Reconnect whose attempt never got as far as MakeClient leaves its name behind; it must not
    // follow the player to another server.
    m_rejoinName.clear();
    m_attempt.Start(address);
}

void CClientLink::Closed(bool lost) {
    if (!lost || !m_reconnect)
        return;
    // The box opens after the lost connection's steps; its answer comes later.
    m_ui.Ask(m_parent, tr("TAVO [Onlinespiel]"),
             tr("Die Verbindung zum Server ist abgebrochen.\n\nWillst Du dich mit demselben "
                "Namen wieder mit dem Server verbinden?"),
             MsgIcon::Question, [this](MsgAnswer answer) {
                 if (answer == MsgAnswer::Yes)
                     Reconnect();
             });
}

void CClientLink::Reconnect() {
    // Meanwhile the player may have gone elsewhere.
    const bool lost = m_client && m_client->GetState() == net::CGameClient::State::Closed && m_client->Lost();
    // Disconnect and Drop empty m_client but leave m_reconnect set, so it is the check of the
    // client that stops a late Yes after them.
    if (!m_reconnect || !lost || m_game.State().g_netRole != kNotNetworked)
        return;
    // Back under the name it had there: a default name comes with the seat the server offers again.
    const int seat = m_client->LastSeat();
    const std::string& name = m_client->LastName();
    // IsSeat comes first because it guards the index. At seat 2, a name equal to
    // kDefaultPlayerName[2] leaves m_rejoinName empty and MakeClient uses the login; a different
    // name is kept.
    const bool ownName = net::IsSeat(seat) && name != kDefaultPlayerName[static_cast<std::size_t>(seat)];
    m_rejoinName = ownName ? name : std::string();
    m_window.ClearConsole();
    m_window.SetConsoleLine(0, tr("Verbinde mit Server...bitte warten...").toStdString());
    // A copy: the connection being made replaces the function.
    const std::function<void()> reconnect = m_reconnect;
    reconnect();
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

// The dialog starts from the current login and its fields are written back only when it is
// accepted, so cancelling leaves m_login as it was.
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
    // Set before the attempt starts, because MakeClient reads m_login when the attempt's socket is
    // attached.
    m_login.anonymous = dialog.m_anonymous;
    m_login.nickname = dialog.m_nick;
    m_login.password = dialog.m_password;
    m_rejoinName.clear();
    m_attempt.Start(dialog.m_address);
}

} // namespace tavo
