// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command table of the main window, in menu order.
#include "shell/commandtable.h"

#include "common/commandids.h"

#include <QCoreApplication>

#include <array>

namespace tavo {

namespace {

using C = Command;
// Keeps the main window's menu rows, separators and sounds in one constant table and offers three
// ways into it. A path such as "Netzwerk/Serverbefehle/Client kicken" puts a row two levels below
// its top menu, and id 0 makes a separator at that place. CommandTable hands out the rows,
// FindCommand picks one by number, and MenuText turns a row's German text into the window's
// language, so the table itself stays German. The three kAllowPlay rows share the constant below,
// 1 | 2 | 4 = 7: disabled, checkable and ticked from the start.
constexpr unsigned kGreyTicked = C::kGrey | C::kCheckable | C::kTicked;

// clang-format off
const std::array kCommands{
    C{cmd::kGameNew, "Spiel", QT_TRANSLATE_NOOP("tavo::Menu", "Neu"), "Alt+N", C::kNone},
    C{cmd::kUndoMove, "Spiel", QT_TRANSLATE_NOOP("tavo::Menu", "Zug zurücknehmen"), "Ctrl+Z", C::kGrey},
    C{cmd::kHint, "Spiel", QT_TRANSLATE_NOOP("tavo::Menu", "Tipp"), "F4", C::kGrey},
    C{0, "Spiel", nullptr, nullptr, C::kNone},
    C{cmd::kSaveGame, "Spiel", QT_TRANSLATE_NOOP("tavo::Menu", "Spiel speichern..."), "F2", C::kNone},
    C{cmd::kLoadGame, "Spiel", QT_TRANSLATE_NOOP("tavo::Menu", "Spiel laden..."), "F3", C::kNone},
    C{0, "Spiel", nullptr, nullptr, C::kNone},
    C{cmd::kLeave, "Spiel", QT_TRANSLATE_NOOP("tavo::Menu", "Beenden"), "Alt+X", C::kNone},

    C{cmd::kPlayerStats, "Einstellungen", QT_TRANSLATE_NOOP("tavo::Menu", "Spieler/Statistik..."), "Alt+S", C::kNone},
    C{cmd::kStrengthEasy, "Einstellungen/Computerstärke", QT_TRANSLATE_NOOP("tavo::Menu", "Einfach"), "", C::kCheckable},
    C{cmd::kStrengthStandard, "Einstellungen/Computerstärke", QT_TRANSLATE_NOOP("tavo::Menu", "Standard"), "", C::kCheckable | C::kTicked},
    C{cmd::kStrengthStrong, "Einstellungen/Computerstärke", QT_TRANSLATE_NOOP("tavo::Menu", "Stark"), "", C::kCheckable},
    C{cmd::kStrengthMaster, "Einstellungen/Computerstärke", QT_TRANSLATE_NOOP("tavo::Menu", "Meister"), "", C::kCheckable},
    C{cmd::kBackground, "Einstellungen", QT_TRANSLATE_NOOP("tavo::Menu", "Hintergrundbild..."), "Alt+H", C::kNone},
    C{cmd::kLanguageDesktop, "Einstellungen/Sprache", QT_TRANSLATE_NOOP("tavo::Menu", "Wie der Desktop"), "", C::kCheckable | C::kTicked},
    C{cmd::kLanguageGerman, "Einstellungen/Sprache", QT_TRANSLATE_NOOP("tavo::Menu", "Deutsch"), "", C::kCheckable},
    C{cmd::kLanguageEnglish, "Einstellungen/Sprache", QT_TRANSLATE_NOOP("tavo::Menu", "English"), "", C::kCheckable},
    C{cmd::kOnlineService, "Einstellungen", QT_TRANSLATE_NOOP("tavo::Menu", "Online-Dienst..."), "", C::kNone},
    C{0, "Einstellungen", nullptr, nullptr, C::kNone},
    C{cmd::kConsole, "Einstellungen", QT_TRANSLATE_NOOP("tavo::Menu", "Netzwerkkonsole"), "Alt+K", C::kCheckable | C::kTicked},

    C{cmd::kOpenPrivateServer, "Netzwerk", QT_TRANSLATE_NOOP("tavo::Menu", "Server öffnen [privat]"), "Alt+O", C::kNone},
    C{cmd::kOpenPublicServer, "Netzwerk", QT_TRANSLATE_NOOP("tavo::Menu", "Server öffnen [öffentlich]"), "Alt+P", C::kNone},
    C{cmd::kCloseServer, "Netzwerk", QT_TRANSLATE_NOOP("tavo::Menu", "Server schließen"), "Alt+Q", C::kGrey},
    C{cmd::kServerNick, "Netzwerk/Serverbefehle", QT_TRANSLATE_NOOP("tavo::Menu", "Nickname ändern"), "Alt+G", C::kGrey | C::kKeyHidden},
    C{0, "Netzwerk/Serverbefehle", nullptr, nullptr, C::kNone},
    C{cmd::kStartWithRed, "Netzwerk/Serverbefehle/Spiel starten mit", QT_TRANSLATE_NOOP("tavo::Menu", "Rot"), "Ctrl+1", C::kGrey},
    C{cmd::kStartWithBlue, "Netzwerk/Serverbefehle/Spiel starten mit", QT_TRANSLATE_NOOP("tavo::Menu", "Blau"), "Ctrl+2", C::kGrey},
    C{cmd::kStartWithYellow, "Netzwerk/Serverbefehle/Spiel starten mit", QT_TRANSLATE_NOOP("tavo::Menu", "Gelb"), "Ctrl+3", C::kGrey},
    C{cmd::kStartWithGreen, "Netzwerk/Serverbefehle/Spiel starten mit", QT_TRANSLATE_NOOP("tavo::Menu", "Grün"), "Ctrl+4", C::kGrey},
    C{cmd::kAllowPlayRed, "Netzwerk/Serverbefehle/Spielen erlauben", QT_TRANSLATE_NOOP("tavo::Menu", "Rot"), "F5", kGreyTicked},
    C{cmd::kAllowPlayBlue, "Netzwerk/Serverbefehle/Spielen erlauben", QT_TRANSLATE_NOOP("tavo::Menu", "Blau"), "F6", kGreyTicked},
    C{cmd::kAllowPlayYellow, "Netzwerk/Serverbefehle/Spielen erlauben", QT_TRANSLATE_NOOP("tavo::Menu", "Gelb"), "F7", kGreyTicked},
    C{cmd::kKickRed, "Netzwerk/Serverbefehle/Client kicken", QT_TRANSLATE_NOOP("tavo::Menu", "Rot"), "F9", C::kGrey},
    C{cmd::kKickBlue, "Netzwerk/Serverbefehle/Client kicken", QT_TRANSLATE_NOOP("tavo::Menu", "Blau"), "F10", C::kGrey},
    C{cmd::kKickYellow, "Netzwerk/Serverbefehle/Client kicken", QT_TRANSLATE_NOOP("tavo::Menu", "Gelb"), "F11", C::kGrey},
    C{0, "Netzwerk/Serverbefehle", nullptr, nullptr, C::kNone},
    C{cmd::kLockAll, "Netzwerk/Serverbefehle/Spiel absperren", QT_TRANSLATE_NOOP("tavo::Menu", "Für alle Spieler"), "Alt+B", C::kGrey | C::kCheckable},
    C{cmd::kLockAnonymous, "Netzwerk/Serverbefehle/Spiel absperren", QT_TRANSLATE_NOOP("tavo::Menu", "Für anonyme Spieler"), "Alt+Y", C::kGrey | C::kCheckable},
    C{0, "Netzwerk/Serverbefehle", nullptr, nullptr, C::kNone},
    C{cmd::kClientAddresses, "Netzwerk/Serverbefehle", QT_TRANSLATE_NOOP("tavo::Menu", "Client-Adressen"), "Alt+W", C::kGrey},
    C{0, "Netzwerk", nullptr, nullptr, C::kNone},
    C{cmd::kConnect, "Netzwerk", QT_TRANSLATE_NOOP("tavo::Menu", "Verbinden mit Server..."), "Alt+V", C::kNone},
    C{cmd::kDisconnect, "Netzwerk", QT_TRANSLATE_NOOP("tavo::Menu", "Verbindung trennen"), "Alt+D", C::kGrey},
    C{cmd::kClientNick, "Netzwerk/Clientbefehle", QT_TRANSLATE_NOOP("tavo::Menu", "Nickname ändern"), "Alt+E", C::kGrey | C::kKeyHidden},
    C{0, "Netzwerk", nullptr, nullptr, C::kNone},
    C{cmd::kClearChat, "Netzwerk", QT_TRANSLATE_NOOP("tavo::Menu", "Chatfenster löschen"), "Alt+C", C::kNone},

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
    C{cmd::kSoundsOn, "Sounds", QT_TRANSLATE_NOOP("tavo::Menu", "Sounds aktiviert"), "", C::kCheckable | C::kTicked},

    C{cmd::kUpdateCheck, "Update", QT_TRANSLATE_NOOP("tavo::Menu", "Suchen"), "", C::kNone},
    C{cmd::kHelp, "", QT_TRANSLATE_NOOP("tavo::Menu", "Hilfe"), "", C::kNone},
};
// clang-format on

// The titles of the menus, each level of a path above; "Sp&iel" and the others are the menu bar's own,
// with the letter that opens them.
[[maybe_unused]] constexpr const char* kMenuTitles[] = {
    QT_TRANSLATE_NOOP("tavo::Menu", "Spiel"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Einstellungen"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Computerstärke"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Sprache"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Netzwerk"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Serverbefehle"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Spiel starten mit"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Spielen erlauben"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Client kicken"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Spiel absperren"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Clientbefehle"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Sounds"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Freude"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Glückwünsche"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Lachen"),
    QT_TRANSLATE_NOOP("tavo::Menu", "Update"),
};

} // namespace

// The German strings double as lookup keys. QT_TRANSLATE_NOOP leaves a string as it is and merely
// marks it for the translation tools, so the real lookup happens here at each call, and a text
// fetched after a change of translator comes out in the new language. A German text changed in the
// table needs its entry in the translations changed too.
QString MenuText(const char* german) {
    // The context must match the marks in the table letter for letter. With another one Qt finds
    // no entry and hands back the source text, so "Beenden" would stay "Beenden" in an English
    // window. Equal texts share one translation: "Rot" under "Client kicken" and "Rot" under
    // "Spielen erlauben" cannot differ.
    return QCoreApplication::translate("tavo::Menu", german);
}

// The span points straight at the table, which lives as long as the program, so callers may keep
// it or pointers to its rows. A walk over it also meets separators and shout rows, whose text and
// key are null; look at the id and kShout before using either.
std::span<const Command> CommandTable() {
    // The span takes its length from the array, and the array takes its own from the rows written
    // above, so a new row needs no count changed here.
    return kCommands;
}

// Searches from the top, so with a number used twice the earlier row would win and the later one
// could not be reached by number. The pointer leads into the table and stays valid for the whole
// run. A shout number such as 40050 gives a row with null text.
const Command* FindCommand(int id) {
    // By reference, since the row's address is returned: a copy would be gone after the loop. The
    // test for 0 is needed because the separators share that id; without it FindCommand(0) would
    // return the first separator of "Spiel" as if it were a command.
    for (const Command& command : kCommands)
        if (command.id == id && id != 0)
            return &command;
    // Reached for 0 and for a number that stands in no row, so a caller has to test the result
    // before reading flags or text.
    return nullptr;
}

} // namespace tavo
