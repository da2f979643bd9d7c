// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hosting from the window: open, close with the listing's removal, and the host's seat commands.
#include "shell/serveradmin.h"

#include "common/commandids.h"
#include "lan/lan.h"
#include "lobby/nickdialog.h"
#include "net/roster.h"
#include "online/onlineservices.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "shell/noticeboxes.h"

#include <QDialog>

namespace tavo {

// Owns the game server while the window is hosting and passes the host's commands on to it.
// OpenPublic sets the name and the public flag, then runs OpenPrivate, so both ways share Open and
// its failure handling. Close ends the game for the clients and, for a public server, starts the
// removal of the listing; m_unlisting bars a new Open until that has answered. SetLookup must have
// supplied a lookup before Open, which dereferences it, while the announcer may stay null. The
// seat and lock commands do nothing without a server.
CServerAdmin::CServerAdmin(CGame& game, net::INetWindow& window, net::CRoster& roster,
                           online::COnlineServices& online, CNoticeBoxes& boxes, IUserInterface& ui,
                           const CSettings& settings, QWidget* parent, Hooks hooks)
    : m_game(game), m_window(window), m_roster(roster), m_online(online), m_boxes(boxes), m_ui(ui),
      m_settings(settings), m_parent(parent), m_hooks(std::move(hooks)) {}

CServerAdmin::~CServerAdmin() = default;

bool CServerAdmin::Open(net::ServerOptions options) {
    // While a listing is being removed, the callback from Close is still to come. It clears the
    // public flag, the roster and the console, which would hit a server opened in the meantime.
    if (m_game.State().g_netRole != kNotNetworked || m_unlisting)
        return false;
    // This fills only the local copy, so the stored m_options stay empty here and a changed
    // setting takes effect at the next opening.
    if (options.homePage.isEmpty())
        options.homePage = m_settings.Value(setting::kHomePage);
    m_server = std::make_unique<net::CGameServer>(m_game, m_window, m_roster, *m_lookup, options);
    m_server->SetListing(&m_online);
    m_server->SetNickChecks(&m_online);
    m_online.SetServer(m_server.get());
    // The connection ends with the server that sends the signal, so reopening does not pile up
    // calls to the hook.
    QObject::connect(m_server.get(), &net::CGameServer::Listed, m_parent, [this] { m_hooks.listed(); });
    const net::OpenResult opened = m_server->OpenServer();
    if (opened) {
        Announce(options);
        return true;
    }
    m_boxes.ShowOpenFailure(opened.failure);
    // COnlineServices was given a raw pointer, so it must be cleared before reset() destroys the
    // server behind it.
    m_online.SetServer(nullptr);
    m_server.reset();
    return false;
}

void CServerAdmin::Announce(const net::ServerOptions& options) {
    // No interface for the bind option means no announcement; the server itself stays open. The
    // ports come from m_server, so this may run only after a successful opening.
    const std::optional<int> interface = lan::AnnounceInterface(options.bind);
    if (!m_announcer || !interface)
        return;
    const QString name = m_game.State().g_publicGame ? m_online.m_publicServerName : QString();
    m_announcer->Announce({lan::ServerName(name), m_server->GamePort(), m_server->InfoPort(), *interface});
}

void CServerAdmin::OpenPrivate() {
    const GameState& s = m_game.State();
    if (s.g_netRole == kNotNetworked) {
        // OpenPublic has already set the public flag by now, so a failed opening must take it
        // back; for a private server this changes nothing.
        if (!Open())
            m_game.SetPublicGame(false);
    } else if (s.g_netRole == kServer) {
        m_window.AppendLine(tr("Ein Server wurde bereits geöffnet!").toStdString(), s.g_systemColour, true);
    } else {
        m_window.AppendLine(tr("Ein Client kann nicht gleichzeitig Server sein!").toStdString(),
                            s.g_systemColour, true);
    }
    m_window.ClearChatInput();
}

void CServerAdmin::OpenPublic() {
    // Without a web service to list it in, a public server cannot start.
    if (m_settings.Value(setting::kServiceBase).isEmpty()) {
        m_ui.Notify(m_parent, tr("TAVO [Server öffnen]"),
                    tr("Fehler beim Initialisieren. Code: 100\nStarten des öffentlichen Servers "
                       "fehlgeschlagen.\n\n") +
                        ServiceNotSetText(tr("Ein öffentlicher Server")) +
                        tr("\nEin privater Server geht auch ohne.") +
                        (m_settings.Value(setting::kSupportEmail).isEmpty()
                             ? QString()
                             : tr("\n\nBitte eMail an: %1").arg(m_settings.Value(setting::kSupportEmail))),
                    MsgIcon::Stop);
        return;
    }
    CNickDlg dialog(m_ui, m_settings, m_parent);
    dialog.m_nick = QStringLiteral("NONAME");
    dialog.m_label1 = CNickDlg::kServerNameText.toString();
    dialog.m_title = tr("Öffentlichen Server erstellen");
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_online.m_publicServerName = dialog.m_nick;
    // Name and flag must be set before the opening, because Announce reads both as soon as the
    // server is open. Cancelling the dialog leaves both untouched.
    m_game.SetPublicGame(true);
    OpenPrivate();
}

void CServerAdmin::RemoveListing(std::function<void()> done) {
    m_online.DeleteListing(std::move(done));
}

// The server closes at once; a public one says it is closed once its listing is gone.
void CServerAdmin::Close() {
    if (!m_server)
        return;
    // Read up front, because `closed` resets this flag and the choice between the two endings
    // depends on it.
    const bool listed = m_game.State().g_publicGame;
    m_server->CloseServer();
    // Drop withdraws once more and can also run without a server, so an announcer must accept
    // Withdraw when nothing is announced.
    if (m_announcer)
        m_announcer->Withdraw();
    m_hooks.repaintConsole();
    // Runs at once for a private server, but for a public one only after the removal has answered,
    // when m_server is already gone. It must therefore not use m_server.
    const auto closed = [this] {
        m_unlisting = false;
        m_game.SetPublicGame(false);
        m_window.ClearConsole();
        m_roster.Clear();
        m_window.SetConsoleLine(0, tr("Der Server wurde geschlossen.").toStdString());
    };
    if (!listed) {
        closed();
        Drop();
        return;
    }
    m_hooks.unlisting();
    // Set before the request: if the callback ran immediately, setting it afterwards would leave
    // it true and block every later Open.
    m_unlisting = true;
    // The listing is removed for the address it was made with, before the server object goes.
    RemoveListing(closed);
    Drop();
}

void CServerAdmin::Drop() {
    if (m_announcer)
        m_announcer->Withdraw();
    m_online.SetServer(nullptr);
    m_server.reset();
}

void CServerAdmin::BindCommands(const BindCommand& bind) {
    bind(cmd::kOpenPrivateServer, [this] { OpenPrivate(); });
    bind(cmd::kOpenPublicServer, [this] { OpenPublic(); });
    bind(cmd::kCloseServer, [this] { Close(); });
    // The position is the colour number handed on: kStartWithYellow stands at index 2 and calls
    // StartGameWith(2).
    const std::array<int, kColours> start{cmd::kStartWithRed, cmd::kStartWithBlue, cmd::kStartWithYellow,
                                          cmd::kStartWithGreen};
    for (int c = 0; c < kColours; ++c)
        bind(start[static_cast<std::size_t>(c)], [this, c] { StartGameWith(c); });
    // Both arrays share the seat order, 0 red, 1 blue, 2 yellow, so one index serves a pair. Green
    // has no entry in either.
    const std::array<int, kSeats> allow{cmd::kAllowPlayRed, cmd::kAllowPlayBlue, cmd::kAllowPlayYellow};
    const std::array<int, kSeats> kick{cmd::kKickRed, cmd::kKickBlue, cmd::kKickYellow};
    for (int s = 0; s < kSeats; ++s) {
        bind(allow[static_cast<std::size_t>(s)], [this, s] { ToggleAllowPlay(s); });
        bind(kick[static_cast<std::size_t>(s)], [this, s] { Kick(s); });
    }
    bind(cmd::kLockAll, [this] { ToggleLockAll(); });
    bind(cmd::kLockAnonymous, [this] { ToggleLockAnonymous(); });
    bind(cmd::kClientAddresses, [this] { ShowClientAddresses(); });
}

// The commands stay bound when no server is open, hence the check here and in the methods below.
void CServerAdmin::StartGameWith(int colour) {
    if (m_server)
        m_server->StartGameWith(colour);
}

void CServerAdmin::ToggleAllowPlay(int seat) {
    if (m_server)
        m_server->ToggleAllowPlay(seat);
}

void CServerAdmin::Kick(int seat) {
    if (m_server)
        m_server->RemoveClient(seat, true, -1);
}

void CServerAdmin::ToggleLockAll() {
    if (m_server)
        m_server->ToggleLockAll();
}

void CServerAdmin::ToggleLockAnonymous() {
    if (m_server)
        m_server->ToggleLockAnonymous();
}

void CServerAdmin::ShowClientAddresses() {
    if (m_server)
        m_server->ShowClientAddresses();
}

} // namespace tavo
