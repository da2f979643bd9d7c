// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound shouts: number, command, menu text, key, chat text and sound file of each.
#pragma once

#include <array>

namespace tavo {

struct Shout {
    int number;
    int command;
    const char* menuText;
    const char* key;
    const char* chatText;
    const char* file; // below the start directory
};

inline constexpr std::array<Shout, 17> kShouts{{
    {1, 40046, "*Applaus*", "Ctrl+A", " *applaus*", "sounds/applaus.wav"},
    {2, 40047, "*KlopfKlopf*", "Ctrl+P", " *klopfklopf*", "sounds/klopf.wav"},
    {3, 40063, "*Nohoo*", "Ctrl+N", " *nohoo*", "sounds/noho.wav"},
    {4, 40048, "*Heul*", "Ctrl+H", " *heul*", "sounds/heul.wav"},
    {5, 40049, "*Ooooh*", "Ctrl+O", " *ooooh*", "sounds/ooooh.wav"},
    {6, 40050, "*Höhö*", "Ctrl+Q", " *höhö*", "sounds/hoehoe.wav"},
    {7, 40051, "*Ätsch*", "Ctrl+T", " *äätsch*", "sounds/aetsch.wav"},
    {8, 40052, "*Verfolg*", "Ctrl+F", " *verfolg*", "sounds/psycho.wav"},
    {9, 40053, "*Gratulation!*", "Ctrl+G", " *gratulation!*", "sounds/fanfare.wav"},
    {10, 40055, "*Yehaw*", "Ctrl+Y", " *yeeehaaaaw!*", "sounds/yehaw.wav"},
    {11, 40056, "*Woohoo*", "Ctrl+W", " *wooohoooo*", "sounds/woohoo.wav"},
    {12, 40057, "*Hihihi*", "Ctrl+I", " *hihihi*", "sounds/hihihi.wav"},
    {13, 40058, "*Hahahe*", "Ctrl+R", " *hahahee*", "sounds/hahahe.wav"},
    {14, 40059, "*Wow*", "Ctrl+E", " *wow*", "sounds/wow.wav"},
    {15, 40060, "*Knurr*", "Ctrl+K", " *knurr*", "sounds/knurr.wav"},
    {16, 40061, "*LOL*", "Ctrl+L", " *LOL*", "sounds/lol.wav"},
    {17, 40065, "*Klopause*", "Ctrl+S", " *klopause*", "sounds/klo.wav"},
}};

// The shout of a number, or nullptr outside 1..17.
constexpr const Shout* FindShout(int number) {
    return number >= 1 && number <= static_cast<int>(kShouts.size()) ? &kShouts[number - 1] : nullptr;
}
constexpr const Shout* FindShoutByCommand(int command) {
    for (const Shout& shout : kShouts)
        if (shout.command == command)
            return &shout;
    return nullptr;
}

} // namespace tavo
