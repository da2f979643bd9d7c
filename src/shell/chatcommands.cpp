// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying out a chat line's command, or saying the line in the chat.
#include "shell/chatcommands.h"

#include "common/chatparser.h"
#include "game/game.h"
#include "net/client.h"
#include "net/server.h"
#include "online/onlineservices.h"
#include "platform/settings.h"
#include "platform/userinterface.h"
#include "shell/captions.h"
#include "shell/chatview.h"
#include "shell/serveradmin.h"

#include <QLineEdit>

namespace tavo {

namespace {

// Takes the text of the chat input, has it parsed into one action and passes that on to the server
// administration, the online services, the client connection or the chat view. The role in the
// network game goes into the parsing and again decides how closing and plain chatting are carried
// out. Each branch also settles what becomes of the typed line: it is cleared when dealt with, or
// left standing so that it can be corrected.
QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

// Apart from the hooks, which are moved in, the collaborators are kept as references or a plain
// pointer, so they must outlive this object. The client is not kept but asked for through a hook
// at each use, as a connection can come and go.
CChatCommands::CChatCommands(CGame& game, CServerAdmin& admin, online::COnlineServices& online,
                             CChatView& chat, QLineEdit& input, IUserInterface& ui, const CSettings& settings,
                             QWidget* parent, Hooks hooks)
    : m_game(game), m_admin(admin), m_online(online), m_chat(chat), m_input(input), m_ui(ui),
      m_settings(settings), m_parent(parent), m_hooks(std::move(hooks)) {}

// The chat input: a command of the table, or a chat line. A refused command keeps the line for
// correction.
void CChatCommands::Enter() {
    const QString line = m_input.text();
    const GameState& s = m_game.State();
    const QColor system = ToQColor(s.g_systemColour);
    // A branch that returns through this clears the input; one that returns through the box alone,
    // or plainly, keeps the line.
    const auto done = [this] { m_input.clear(); };
    const auto box = [this](const QString& caption, const QString& text, MsgIcon icon) {
        m_ui.Notify(m_parent, caption, text, icon);
    };
    // The same text may give another action in another role, so the role is read afresh for every
    // line.
    const ChatCommand command = ParseChatLine(line, s.g_netRole);
    switch (command.action) {
    case ChatAction::None:
        return;
    // Unlike the other refusals, this one clears the line after its message.
    case ChatAction::OpenRefused:
        box(tr("TAVO-OPEN"), tr("Server konnte nicht geöffnet werden."), MsgIcon::Exclamation);
        return done();
    case ChatAction::OpenPrivate:
        m_admin.OpenPrivate();
        return done();
    case ChatAction::OpenPublic:
        m_admin.OpenPublic();
        return done();
    case ChatAction::UpdateCheck:
        m_online.StartUpdateCheck();
        return done();
    case ChatAction::Help:
        // Empty lines before and after set the address apart, and 29 spaces indent it.
        m_chat.AppendLine(QString(), system, true);
        m_chat.AppendLine(QString(29, QChar(' ')) + m_settings.Value(setting::kHomePage),
                          QColor(51, 102, 153), true);
        m_chat.AppendLine(QString(), system, true);
        return done();
    // The line is cleared whatever comes of the connection; the hook reports nothing back here.
    case ChatAction::Connect:
        m_hooks.connect(command.text);
        return done();
    case ChatAction::NotNetworked:
        return box(WindowErrorCaption(),
                   tr("Du bist an keinem Netzwerkspiel beteiligt.\n\nBestimmte Befehle sowie Chatten "
                      "sind nur im Server- oder Client-Modus möglich."),
                   MsgIcon::Exclamation);
    case ChatAction::GuruKick:
        // Without a client nothing is sent, yet the line is still cleared.
        if (net::CGameClient* client = m_hooks.client())
            client->Send(net::msg::KickRequest{command.number});
        return done();
    case ChatAction::GuruWho:
        if (net::CGameClient* client = m_hooks.client())
            client->Send(net::msg::AddressesRequest{});
        return done();
    case ChatAction::Start:
        m_admin.StartGameWith(command.number);
        return done();
    case ChatAction::Close:
        // A server closes its game; every other role leaves through the disconnect hook.
        if (s.g_netRole == kServer)
            m_admin.Close();
        else
            m_hooks.disconnect();
        return done();
    case ChatAction::KickBadSeat:
        return box(tr("Client-Kick"), tr("Keine gültige Clientnummer!"), MsgIcon::Exclamation);
    case ChatAction::Kick:
        // Three outcomes: an unused seat gives a message and keeps the line; a moderator's seat is
        // left alone without a message, and the line stays too; any other client is removed and
        // the line cleared. The seat is checked first, so Moderator is asked only about a seat in
        // use.
        if (!m_admin.Server()->SeatUsed(command.number)) {
            box(tr("Client-Kick"), tr("Unter dieser Clientnummer ist kein Spieler angemeldet."),
                MsgIcon::Exclamation);
        } else if (!m_admin.Server()->Moderator(command.number)) {
            m_admin.Server()->RemoveClient(command.number, true, -1);
            done();
        }
        return;
    case ChatAction::ClearChat:
        m_chat.clear();
        return done();
    case ChatAction::WhoRefused:
        return box(tr("TAVO-Whois"), tr("Dieser Befehl wird nur von Servern verwendet."),
                   MsgIcon::Information);
    case ChatAction::Who:
        // With nobody connected, the answer goes into the chat as a system line instead of a
        // message box.
        if (m_admin.Server()->ClientCount() > 0)
            m_admin.Server()->ShowClientAddresses();
        else
            m_chat.AppendLine(tr("Keine Clients angemeldet."), system, true);
        return done();
    case ChatAction::InvalidCommand:
        return box(
            WindowErrorCaption(),
            tr("Du hast einen ungültigen Befehl eingegeben.\n\nUnter %1 findest Du alle TAVO-Befehle.\nMit "
               "dem \"Netzwerk-Menue\" kommt man aber einfacher zum Ziel.")
                .arg(m_settings.Value(setting::kHomePage)),
            MsgIcon::Exclamation);
    case ChatAction::Chat:
        // The host writes its own line into its chat view, with green's name and text colour, as
        // in "(Name) Hallo", and then sends the bare text to the others under the host's colour.
        if (s.g_netRole == kServer) {
            m_chat.AppendLine("(" + QString::fromUtf8(s.g_playerName[kGreen]) + ") " + line,
                              ToQColor(s.g_textColour[kGreen]), true);
            if (net::CGameServer* server = m_admin.Server())
                server->SendChat(net::kHostColour, line.toStdString());
        } else if (net::CGameClient* client = m_hooks.client()) {
            // A client only sends its line and adds nothing to its own view here. The text travels
            // as UTF-8, which is what toStdString produces.
            client->Send(net::msg::Say{line.toStdString()});
        }
        return done();
    }
}

} // namespace tavo
