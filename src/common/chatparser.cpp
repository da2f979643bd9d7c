// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table of chat commands and its reading.
#include "common/chatparser.h"

#include "game/board.h"
#include "game/gamestate.h"

#include <array>

namespace tavo {

namespace {

// The digit at `at`, or 0 where there is none: "/k" alone names seat 0.
int DigitAt(const QString& line, int at) {
    return at < line.size() && line[at].isDigit() && line[at].unicode() < 128 ? line[at].digitValue() : 0;
}

struct CommandRow {
    const char* text;
    bool exact;        // else the line only begins with the text
    bool needsNetwork; // only a server or a client has it
    ChatCommand (*read)(const QString& line, int role);
};

ChatCommand Open(const QString& line, int role) {
    if (role != kNotNetworked)
        return {ChatAction::OpenRefused};
    return {line == QStringLiteral("/open") ? ChatAction::OpenPrivate : ChatAction::OpenPublic};
}

ChatCommand Connect(const QString& line, int role) {
    if (role != kNotNetworked)
        return {}; // a connection or a server is already there
    return {ChatAction::Connect, 0, line.mid(9)};
}

ChatCommand GuruKick(const QString& line, int role) {
    const int seat = DigitAt(line, 11);
    return role == kClient && seat <= 2 ? ChatCommand{ChatAction::GuruKick, seat} : ChatCommand{};
}

ChatCommand Start(const QString& line, int role) {
    if (role != kServer || line.size() > 8)
        return {};
    const int digit = DigitAt(line, 7);
    return {ChatAction::Start, digit <= 3 ? digit : kGreen};
}

ChatCommand Kick(const QString& line, int role) {
    if (role != kServer || line.size() > 4)
        return {};
    const int seat = DigitAt(line, 3);
    return seat > 2 ? ChatCommand{ChatAction::KickBadSeat} : ChatCommand{ChatAction::Kick, seat};
}

ChatCommand Who(const QString&, int role) {
    return {role == kClient ? ChatAction::WhoRefused : ChatAction::Who};
}

// In this order; the first row that fits the line decides.
const std::array<CommandRow, 14> kCommands{{
    {"/open", true, false, Open},
    {"/popen", true, false, Open},
    {"/update", true, false, [](const QString&, int) { return ChatCommand{ChatAction::UpdateCheck}; }},
    {"/help", true, false, [](const QString&, int) { return ChatCommand{ChatAction::Help}; }},
    {"/?", true, false, [](const QString&, int) { return ChatCommand{ChatAction::Help}; }},
    {"/connect", false, false, Connect},
    {"/guru_kick", false, true, GuruKick},
    {"/guru_who", false, true,
     [](const QString&, int role) {
         return role == kClient ? ChatCommand{ChatAction::GuruWho} : ChatCommand{};
     }},
    {"/start", false, true, Start},
    {"/close", true, true, [](const QString&, int) { return ChatCommand{ChatAction::Close}; }},
    {"/k", false, true, Kick},
    {"/cls", true, true, [](const QString&, int) { return ChatCommand{ChatAction::ClearChat}; }},
    {"/who", false, true, Who},
    {"/", false, true, [](const QString&, int) { return ChatCommand{ChatAction::InvalidCommand}; }},
}};

} // namespace

ChatCommand ParseChatLine(const QString& line, int role) {
    for (const CommandRow& row : kCommands) {
        const QString text = QString::fromLatin1(row.text);
        if (row.exact ? line != text : !line.startsWith(text))
            continue;
        if (row.needsNetwork && role == kNotNetworked)
            return {ChatAction::NotNetworked};
        return row.read(line, role);
    }
    if (role == kNotNetworked)
        return {ChatAction::NotNetworked};
    if (line.isEmpty())
        return {};
    return {ChatAction::Chat, 0, line};
}

} // namespace tavo
