// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound shouts: number, command, menu text, key, chat text and sound file of each. Menu and chat
// texts are shown in the window's language (context "tavo::Shouts").
#pragma once

#include <QtGlobal>

#include <array>

namespace tavo {

// Holds the shouts in a table fixed at compile time, with one lookup by number and one by command.
// Both return a pointer into that table, valid for the whole run, or nullptr when nothing fits.
// QT_TRANSLATE_NOOP only marks the texts for translation; the rows keep the source strings, so
// whoever shows one must translate it in the context "tavo::Shouts".
struct Shout {
    // Counts from 1 and must equal the row's index plus 1, since FindShout goes by position and
    // never compares this field.
    int number;
    // Cannot be computed from the number: shout 3 has 40063, shout 4 has 40048. Each value must
    // stay unique, or FindShoutByCommand would find only the first.
    int command;
    const char* menuText;
    // Not marked for translation, so the shortcut is the same in every language; no two rows share
    // one.
    const char* key;
    // Starts with a space in each row. The space belongs to the source string, so a translation
    // must be looked up with it.
    const char* chatText;
    const char* file; // below the start directory
};

// clang-format off
inline constexpr std::array<Shout, 17> kShouts{{
    {1, 40046, QT_TRANSLATE_NOOP("tavo::Shouts", "*Applaus*"), "Ctrl+A", QT_TRANSLATE_NOOP("tavo::Shouts", " *applaus*"), "sounds/applaus.wav"},
    {2, 40047, QT_TRANSLATE_NOOP("tavo::Shouts", "*KlopfKlopf*"), "Ctrl+P", QT_TRANSLATE_NOOP("tavo::Shouts", " *klopfklopf*"), "sounds/klopf.wav"},
    {3, 40063, QT_TRANSLATE_NOOP("tavo::Shouts", "*Nohoo*"), "Ctrl+N", QT_TRANSLATE_NOOP("tavo::Shouts", " *nohoo*"), "sounds/noho.wav"},
    {4, 40048, QT_TRANSLATE_NOOP("tavo::Shouts", "*Heul*"), "Ctrl+H", QT_TRANSLATE_NOOP("tavo::Shouts", " *heul*"), "sounds/heul.wav"},
    {5, 40049, QT_TRANSLATE_NOOP("tavo::Shouts", "*Ooooh*"), "Ctrl+O", QT_TRANSLATE_NOOP("tavo::Shouts", " *ooooh*"), "sounds/ooooh.wav"},
    {6, 40050, QT_TRANSLATE_NOOP("tavo::Shouts", "*Höhö*"), "Ctrl+Q", QT_TRANSLATE_NOOP("tavo::Shouts", " *höhö*"), "sounds/hoehoe.wav"},
    {7, 40051, QT_TRANSLATE_NOOP("tavo::Shouts", "*Ätsch*"), "Ctrl+T", QT_TRANSLATE_NOOP("tavo::Shouts", " *äätsch*"), "sounds/aetsch.wav"},
    {8, 40052, QT_TRANSLATE_NOOP("tavo::Shouts", "*Verfolg*"), "Ctrl+F", QT_TRANSLATE_NOOP("tavo::Shouts", " *verfolg*"), "sounds/psycho.wav"},
    {9, 40053, QT_TRANSLATE_NOOP("tavo::Shouts", "*Gratulation!*"), "Ctrl+G", QT_TRANSLATE_NOOP("tavo::Shouts", " *gratulation!*"), "sounds/fanfare.wav"},
    {10, 40055, QT_TRANSLATE_NOOP("tavo::Shouts", "*Yehaw*"), "Ctrl+Y", QT_TRANSLATE_NOOP("tavo::Shouts", " *yeeehaaaaw!*"), "sounds/yehaw.wav"},
    {11, 40056, QT_TRANSLATE_NOOP("tavo::Shouts", "*Woohoo*"), "Ctrl+W", QT_TRANSLATE_NOOP("tavo::Shouts", " *wooohoooo*"), "sounds/woohoo.wav"},
    {12, 40057, QT_TRANSLATE_NOOP("tavo::Shouts", "*Hihihi*"), "Ctrl+I", QT_TRANSLATE_NOOP("tavo::Shouts", " *hihihi*"), "sounds/hihihi.wav"},
    {13, 40058, QT_TRANSLATE_NOOP("tavo::Shouts", "*Hahahe*"), "Ctrl+R", QT_TRANSLATE_NOOP("tavo::Shouts", " *hahahee*"), "sounds/hahahe.wav"},
    {14, 40059, QT_TRANSLATE_NOOP("tavo::Shouts", "*Wow*"), "Ctrl+E", QT_TRANSLATE_NOOP("tavo::Shouts", " *wow*"), "sounds/wow.wav"},
    {15, 40060, QT_TRANSLATE_NOOP("tavo::Shouts", "*Knurr*"), "Ctrl+K", QT_TRANSLATE_NOOP("tavo::Shouts", " *knurr*"), "sounds/knurr.wav"},
    {16, 40061, QT_TRANSLATE_NOOP("tavo::Shouts", "*LOL*"), "Ctrl+L", QT_TRANSLATE_NOOP("tavo::Shouts", " *LOL*"), "sounds/lol.wav"},
    {17, 40065, QT_TRANSLATE_NOOP("tavo::Shouts", "*Klopause*"), "Ctrl+S", QT_TRANSLATE_NOOP("tavo::Shouts", " *klopause*"), "sounds/klo.wav"},
}};
// clang-format on

// The shout of a number, or nullptr outside 1..17.
constexpr const Shout* FindShout(int number) {
    // The range is checked before the access: 1 gives index 0 and 17 gives index 16, while 0, 18
    // and negative numbers give nullptr. The cast keeps the comparison signed.
    return number >= 1 && number <= static_cast<int>(kShouts.size()) ? &kShouts[number - 1] : nullptr;
}
// Searches row by row, because the ids have gaps and are not in ascending order.
constexpr const Shout* FindShoutByCommand(int command) {
    for (const Shout& shout : kShouts)
        if (shout.command == command)
            return &shout;
    // Reached for ids that lie between those of the table too, such as 40054, so callers must
    // check for nullptr.
    return nullptr;
}

} // namespace tavo
