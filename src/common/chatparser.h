// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chat input's commands: what a line asks for, decided from the line and the role alone.
#pragma once

#include <QString>

namespace tavo {

enum class ChatAction {
    None,           // nothing happens and the line stays for correction
    OpenPrivate,    // /open
    OpenPublic,     // /popen
    OpenRefused,    // /open or /popen while networked: "Server konnte nicht geöffnet werden."
    UpdateCheck,    // /update
    Help,           // /help, /?
    Connect,        // /connect ADDRESS: `text` is the address
    NotNetworked,   // anything else while alone: "Du bist an keinem Netzwerkspiel beteiligt..."
    GuruKick,       // a moderator's kick of seat `number`
    GuruWho,        // a moderator asks for the addresses
    Start,          // the server starts with colour `number`
    Close,          // the server closes, a client leaves
    Kick,           // the server kicks seat `number` (0..2)
    KickBadSeat,    // "Keine gültige Clientnummer!"
    ClearChat,      // /cls
    Who,            // the server lists its clients
    WhoRefused,     // /who of a client: "Dieser Befehl wird nur von Servern verwendet."
    InvalidCommand, // any other line beginning with "/"
    Chat,           // a chat line: `text`
};

struct ChatCommand {
    ChatCommand() = default;
    ChatCommand(ChatAction a, int n = 0, QString t = {}) : action(a), number(n), text(std::move(t)) {}
    ChatAction action = ChatAction::None;
    int number = 0;
    QString text;
    friend bool operator==(const ChatCommand&, const ChatCommand&) = default;
};

// `role` is the game's g_netRole (kNotNetworked, kServer, kClient). The commands are tried in the
// order of one table; case counts.
ChatCommand ParseChatLine(const QString& line, int role);

} // namespace tavo
