// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board geometry: where each field's image sits.
#include "game/board.h"

namespace tavo {

namespace {

// Turns a field number into the pixel corner of its image by table lookup, with the number itself
// giving the index. Track field n is entry n - 1, so field 11 sits at {16, 159}. Neighbours lie 35
// pixels apart, the track image size, so the images touch.
constexpr std::array<Point, kTrackFields> kTrack{{
    {156, 369}, {156, 334}, {156, 299}, {156, 264}, {156, 229}, {121, 229}, {86, 229},  {51, 229},
    {16, 229},  {16, 194},  {16, 159},  {51, 159},  {86, 159},  {121, 159}, {156, 159}, {156, 124},
    {156, 89},  {156, 54},  {156, 19},  {191, 19},  {226, 19},  {226, 54},  {226, 89},  {226, 124},
    {226, 159}, {261, 159}, {296, 159}, {331, 159}, {366, 159}, {366, 194}, {366, 229}, {331, 229},
    {296, 229}, {261, 229}, {226, 229}, {226, 264}, {226, 299}, {226, 334}, {226, 369}, {191, 369},
}};

// Indexed by colour, then slot or goal field k - 1.
constexpr std::array<std::array<Point, 4>, kColours> kHouse{{
    {{{54, 368}, {16, 368}, {54, 332}, {16, 332}}},
    {{{54, 60}, {16, 60}, {54, 24}, {16, 24}}},
    {{{368, 60}, {330, 60}, {368, 24}, {330, 24}}},
    {{{368, 368}, {330, 368}, {368, 332}, {330, 332}}},
}};
// Each row runs from the entry inwards.
constexpr std::array<std::array<Point, 4>, kColours> kGoal{{
    {{{194, 339}, {194, 308}, {194, 277}, {194, 246}}},
    {{{55, 197}, {86, 197}, {117, 197}, {148, 197}}},
    {{{194, 57}, {194, 88}, {194, 119}, {194, 150}}},
    {{{333, 197}, {302, 197}, {271, 197}, {240, 197}}},
}};

} // namespace

std::optional<Point> CFieldXY::operator[](int field) const {
    if (IsTrackField(field))
        return kTrack[field - 1];
    for (int c = 0; c < kColours; ++c) {
        // The last digit gives the slot: 403 is red's entry 2, {54, 332}.
        if (IsHouseSlot(c, field))
            return kHouse[c][field % 10 - 1];
        // The tens digit gives the goal field: 230 is yellow's entry 2, {194, 119}.
        if (IsGoalField(c, field))
            return kGoal[c][(field % 100) / 10 - 1];
    }
    // Reached by 0 and the finished markers 1001 to 1004, among others.
    return std::nullopt;
}

} // namespace tavo
