// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Colours, field numbers and the advance rule of the board; pure functions and constant tables.
#pragma once

#include <array>
#include <optional>

namespace tavo {

// Colour index; also the turn order and the direction of travel.
enum Colour : int { kRed = 0, kBlue = 1, kYellow = 2, kGreen = 3 };
inline constexpr int kColours = 4;
inline constexpr int kPiecesPerColour = 4;
inline constexpr int kTrackFields = 40;

constexpr int NextColour(int c) {
    return (c + 1) % kColours;
}
constexpr int PreviousColour(int c) {
    return (c + kColours - 1) % kColours;
}

// Hundreds digit of a colour's house slots and goal fields: 4 for red, else the index.
constexpr int BlockNumber(int c) {
    return c == kRed ? 4 : c;
}
constexpr int StartField(int c) {
    return 10 * c + 1;
}
constexpr int HouseSlot(int c, int piece) {
    return BlockNumber(c) * 100 + piece + 1;
}
// Goal field k = 1 (entry) .. 4 (innermost).
constexpr int GoalField(int c, int k) {
    return BlockNumber(c) * 100 + 10 * k;
}
constexpr int FinishedMarker(int c) {
    return 1000 + BlockNumber(c);
}

constexpr bool IsTrackField(int v) {
    return v >= 1 && v <= kTrackFields;
}
constexpr bool IsStartField(int v) {
    return v == 1 || v == 11 || v == 21 || v == 31;
}
constexpr bool IsGoalField(int c, int v) {
    const int b = BlockNumber(c) * 100;
    return v >= b + 10 && v <= b + 40 && v % 10 == 0;
}
constexpr bool IsHouseSlot(int c, int v) {
    const int b = BlockNumber(c) * 100;
    return v >= b + 1 && v <= b + 4;
}

// Progress 1 (start field) .. 40 (last track field), 41..44 in the goal row; nullopt elsewhere.
constexpr std::optional<int> Progress(int c, int field) {
    if (IsTrackField(field))
        return (field - StartField(c) + kTrackFields) % kTrackFields + 1;
    if (IsGoalField(c, field))
        return kTrackFields + (field - BlockNumber(c) * 100) / 10;
    return std::nullopt;
}

// Target of a piece of colour c on `field` moved by `die`; nullopt when the goal row is overshot or
// the field is not one the colour moves from. A die of 0 yields the field itself.
constexpr std::optional<int> Advance(int c, int field, int die) {
    const auto r = Progress(c, field);
    if (!r)
        return std::nullopt;
    const int target = *r + die;
    if (target <= kTrackFields)
        return (StartField(c) - 1 + target - 1) % kTrackFields + 1;
    if (target <= kTrackFields + 4)
        return GoalField(c, target - kTrackFields);
    return std::nullopt;
}

using OwnPieces = std::array<int, kPiecesPerColour>;

// Where colour c's piece on `from` lands with `die`, its own pieces standing on `own`: nullopt
// when no own piece stands there, the goal row is overshot or the target holds an own piece.
// Foreign and own pieces may be jumped.
constexpr std::optional<int> MoveTarget(const OwnPieces& own, int c, int from, int die) {
    const auto holds = [&own](int field) {
        return own[0] == field || own[1] == field || own[2] == field || own[3] == field;
    };
    const auto to = Advance(c, from, die);
    if (!to || holds(*to) || !holds(from))
        return std::nullopt;
    return to;
}

// The piece a six brings out of the house: the first one at home, while no own piece stands on
// the start field.
constexpr std::optional<int> HouseExitPiece(const OwnPieces& own, int c) {
    for (int i = 0; i < kPiecesPerColour; ++i)
        if (own[static_cast<std::size_t>(i)] == StartField(c))
            return std::nullopt;
    for (int i = 0; i < kPiecesPerColour; ++i)
        if (own[static_cast<std::size_t>(i)] == 0)
            return i;
    return std::nullopt;
}

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// Top-left corners of the field images in client-area pixels.
class CFieldXY {
public:
    // nullopt for numbers that are neither a track field, a house slot nor a goal field.
    std::optional<Point> operator[](int field) const;
};
inline constexpr CFieldXY g_fieldXY{};

inline constexpr int kTrackImageSize = 35;
inline constexpr int kSmallImageSize = 28;

} // namespace tavo
