// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The nickname change of the host and of a client.
#include "shell/nickchange.h"

#include "common/commandids.h"

#include "game/game.h"
#include "lobby/nickdialog.h"
#include "net/roster.h"
#include "net/wire.h"
#include "platform/userinterface.h"
#include "shell/captions.h"

namespace tavo {

// Changes the nickname of the host or of a client, from the dialog to the announcement. Change
// asks for the name and checks it locally. In a public game NickCheckWorker then has the web
// service confirm name and password first; otherwise the change goes ahead at once. Either way the
// host renames itself through RenameHost, while a client only sends a request. The references
// taken here must outlive the object.
CNickChange::CNickChange(CGame& game, net::CRoster& roster, Login& login, IUserInterface& ui,
                         const CSettings& settings, online::CFetcher& fetcher, QWidget* parent, Hooks hooks)
    : m_game(game), m_roster(roster), m_login(login), m_ui(ui), m_settings(settings), m_fetcher(fetcher),
      m_parent(parent), m_hooks(std::move(hooks)) {}

void CNickChange::Change(bool host) {
    const GameState& s = m_game.State();
    CNickDlg dialog(m_ui, m_settings, m_parent);
    dialog.m_nick = m_login.nickname;
    dialog.m_password = m_login.password;
    if (s.g_publicGame)
        dialog.m_label2 = CNickDlg::kPasswordText.toString();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.m_nick;
    // Each failed check shows one box and ends the change, so the first failure in the order below
    // is the one reported.
    const auto refuse = [this](const QString& caption, const QString& text) {
        m_ui.Notify(m_parent, caption, text, MsgIcon::Exclamation);
    };
    if (!net::HasOnlyNicknameCharacters(name.toStdString()))
        return refuse(WindowErrorCaption(), tr("Ein Nickname darf keine Sonderzeichen enthalten."));
    // "A" is refused, "Al" passes.
    if (name.size() < 2)
        return refuse(WindowCaption(), host ? tr("Ein Nickname muß mindestens 2 Zeichen lang sein.")
                                            : tr("Ein Nickname muss mindestens 2 Zeichen lang sein."));
    // The default names of all colours count as taken, whether or not the colour is in play. The
    // comparison is case-sensitive.
    bool taken = false;
    for (int c = 0; c < kColours; ++c)
        taken = taken || name == QString::fromLatin1(kDefaultPlayerName[static_cast<std::size_t>(c)]);
    taken = taken || m_roster.Holds(name.toStdString());
    if (taken)
        return refuse(WindowCaption(),
                      host ? tr("Eine Änderung in schon angemeldete Nicknamen ist nicht möglich.")
                           : tr("Eine Änderung in schon bestehende Namen ist nicht möglich."));
    if (s.g_publicGame) {
        // RequestLogin reads name and password from the login, so they are stored before the
        // check. If the service rejects them, it clears both.
        m_login.nickname = name;
        m_login.password = dialog.m_password;
        return NickCheckWorker();
    }
    if (host) {
        RenameHost(name.toStdString());
    } else {
        // The client's own name is not touched here; only the request goes out.
        m_hooks.sendRenameRequest(name.toStdString());
        m_hooks.clearChatInput();
    }
}

void CNickChange::BindCommands(const BindCommand& bind) {
    bind(cmd::kServerNick, [this] { Change(true); });
    bind(cmd::kClientNick, [this] { Change(false); });
}

void CNickChange::RenameHost(const std::string& name) {
    // A copy, because SetPlayerName below replaces the name while the announcement and the message
    // to the clients need both old and new.
    const std::string old = m_game.State().g_playerName[kGreen];
    m_game.AnnounceRename(kGreen, old, name, m_game.State().g_publicGame);
    m_hooks.sendHostRename(old, name);
    m_game.SetPlayerName(kGreen, name);
    // Comes after SetPlayerName, so the new name is already in the game state when the roster is
    // told.
    m_roster.Changed(kGreen);
    m_hooks.clearChatInput();
}

void CNickChange::NickCheckWorker() {
    // The callback captures `this`, so the object must still exist when the answer arrives.
    RequestLogin(m_fetcher, m_ui, m_parent, m_login, LoginFor::Renaming, [this](bool ok) {
        if (!ok)
            return;
        // The role is read when the answer is there, not when the question was asked. If the game
        // is neither server nor client by then, nobody is renamed, though the login keeps the new
        // name.
        const int role = m_game.State().g_netRole;
        if (role == kServer) {
            RenameHost(m_login.nickname.toStdString());
        } else if (role == kClient) {
            // The token is handed over before the rename request is sent.
            m_hooks.clientToken(m_login.token);
            m_hooks.sendRenameRequest(m_login.nickname.toStdString());
            m_hooks.clearChatInput();
        }
    });
}

} // namespace tavo
