// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command table of the main window, in menu order.
#include "shell/commandtable.h"

#include "common/commandids.h"

#include <array>

namespace tavo {

namespace {

using C = Command;
constexpr unsigned kGreyTicked = C::kGrey | C::kCheckable | C::kTicked;

// clang-format off
const std::array kCommands{
    C{cmd::kGameNew, "Spiel", "Neu", "Alt+N", C::kNone},
    C{cmd::kUndoMove, "Spiel", "Zug zurücknehmen", "Ctrl+Z", C::kGrey},
    C{0, "Spiel", nullptr, nullptr, C::kNone},
    C{cmd::kSaveGame, "Spiel", "Spiel speichern...", "F2", C::kNone},
    C{cmd::kLoadGame, "Spiel", "Spiel laden...", "F3", C::kNone},
    C{0, "Spiel", nullptr, nullptr, C::kNone},
    C{cmd::kLeave, "Spiel", "Beenden", "Alt+X", C::kNone},

    C{cmd::kPlayerStats, "Einstellungen", "Spieler/Statistik...", "Alt+S", C::kNone},
    C{cmd::kStrengthStandard, "Einstellungen/Computerstärke", "Standard", "", C::kCheckable | C::kTicked},
    C{cmd::kStrengthStrong, "Einstellungen/Computerstärke", "Stark", "", C::kCheckable},
    C{cmd::kBackground, "Einstellungen", "Hintergrundbild...", "Alt+H", C::kNone},
    C{0, "Einstellungen", nullptr, nullptr, C::kNone},
    C{cmd::kConsole, "Einstellungen", "Netzwerkkonsole", "Alt+K", C::kCheckable | C::kTicked},

    C{cmd::kOpenPrivateServer, "Netzwerk", "Server öffnen [privat]", "Alt+O", C::kNone},
    C{cmd::kOpenPublicServer, "Netzwerk", "Server öffnen [öffentlich]", "Alt+P", C::kNone},
    C{cmd::kCloseServer, "Netzwerk", "Server schließen", "Alt+Q", C::kGrey},
    C{cmd::kServerNick, "Netzwerk/Serverbefehle", "Nickname ändern", "Alt+G", C::kGrey | C::kKeyHidden},
    C{0, "Netzwerk/Serverbefehle", nullptr, nullptr, C::kNone},
    C{cmd::kStartWithRed, "Netzwerk/Serverbefehle/Spiel starten mit", "Rot", "Ctrl+1", C::kGrey},
    C{cmd::kStartWithBlue, "Netzwerk/Serverbefehle/Spiel starten mit", "Blau", "Ctrl+2", C::kGrey},
    C{cmd::kStartWithYellow, "Netzwerk/Serverbefehle/Spiel starten mit", "Gelb", "Ctrl+3", C::kGrey},
    C{cmd::kStartWithGreen, "Netzwerk/Serverbefehle/Spiel starten mit", "Grün", "Ctrl+4", C::kGrey},
    C{cmd::kAllowPlayRed, "Netzwerk/Serverbefehle/Spielen erlauben", "Rot", "F5", kGreyTicked},
    C{cmd::kAllowPlayBlue, "Netzwerk/Serverbefehle/Spielen erlauben", "Blau", "F6", kGreyTicked},
    C{cmd::kAllowPlayYellow, "Netzwerk/Serverbefehle/Spielen erlauben", "Gelb", "F7", kGreyTicked},
    C{cmd::kKickRed, "Netzwerk/Serverbefehle/Client kicken", "Rot", "F9", C::kGrey},
    C{cmd::kKickBlue, "Netzwerk/Serverbefehle/Client kicken", "Blau", "F10", C::kGrey},
    C{cmd::kKickYellow, "Netzwerk/Serverbefehle/Client kicken", "Gelb", "F11", C::kGrey},
    C{0, "Netzwerk/Serverbefehle", nullptr, nullptr, C::kNone},
    C{cmd::kLockAll, "Netzwerk/Serverbefehle/Spiel absperren", "Für alle Spieler", "Alt+B", C::kGrey | C::kCheckable},
    C{cmd::kLockAnonymous, "Netzwerk/Serverbefehle/Spiel absperren", "Für anonyme Spieler", "Alt+Y", C::kGrey | C::kCheckable},
    C{0, "Netzwerk/Serverbefehle", nullptr, nullptr, C::kNone},
    C{cmd::kClientAddresses, "Netzwerk/Serverbefehle", "Client-Adressen", "Alt+W", C::kGrey},
    C{0, "Netzwerk", nullptr, nullptr, C::kNone},
    C{cmd::kConnect, "Netzwerk", "Verbinden mit Server...", "Alt+V", C::kNone},
    C{cmd::kDisconnect, "Netzwerk", "Verbindung trennen", "Alt+D", C::kGrey},
    C{cmd::kClientNick, "Netzwerk/Clientbefehle", "Nickname ändern", "Alt+E", C::kGrey | C::kKeyHidden},
    C{0, "Netzwerk", nullptr, nullptr, C::kNone},
    C{cmd::kClearChat, "Netzwerk", "Chatfenster löschen", "Alt+C", C::kNone},

    C{40050, "Sounds/Freude", nullptr, nullptr, C::kShout},
    C{40055, "Sounds/Freude", nullptr, nullptr, C::kShout},
    C{40056, "Sounds/Freude", nullptr, nullptr, C::kShout},
    C{40046, "Sounds/Glückwünsche", nullptr, nullptr, C::kShout},
    C{40053, "Sounds/Glückwünsche", nullptr, nullptr, C::kShout},
    C{40059, "Sounds/Glückwünsche", nullptr, nullptr, C::kShout},
    C{40057, "Sounds/Lachen", nullptr, nullptr, C::kShout},
    C{40058, "Sounds/Lachen", nullptr, nullptr, C::kShout},
    C{40061, "Sounds/Lachen", nullptr, nullptr, C::kShout},
    C{0, "Sounds", nullptr, nullptr, C::kNone},
    C{40051, "Sounds", nullptr, nullptr, C::kShout},
    C{40048, "Sounds", nullptr, nullptr, C::kShout},
    C{40047, "Sounds", nullptr, nullptr, C::kShout},
    C{40052, "Sounds", nullptr, nullptr, C::kShout},
    C{40049, "Sounds", nullptr, nullptr, C::kShout},
    C{40060, "Sounds", nullptr, nullptr, C::kShout},
    C{40063, "Sounds", nullptr, nullptr, C::kShout},
    C{40065, "Sounds", nullptr, nullptr, C::kShout},
    C{0, "Sounds", nullptr, nullptr, C::kNone},
    C{cmd::kSoundsOn, "Sounds", "Sounds aktiviert", "", C::kCheckable | C::kTicked},

    C{cmd::kUpdateCheck, "Update", "Suchen", "", C::kNone},
    C{cmd::kHelp, "", "Hilfe", "", C::kNone},
};
// clang-format on

} // namespace

std::span<const Command> CommandTable() {
    return kCommands;
}

const Command* FindCommand(int id) {
    for (const Command& command : kCommands)
        if (command.id == id && id != 0)
            return &command;
    return nullptr;
}

} // namespace tavo
