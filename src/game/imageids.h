// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap and icon numbers that the rules hand to the drawing.
#pragma once

namespace tavo::bmp {

// Add the colour index to the first four.
inline constexpr int kTrackPiece = 150;
inline constexpr int kHousePiece = 159;
inline constexpr int kEmptyHouse = 155;
inline constexpr int kEmptyTrack = 154;
inline constexpr int kStartField = 163;
inline constexpr int kTrackMask = 226;
inline constexpr int kSmallMask = 227;
inline constexpr int kCentreMask = 234;
inline constexpr int kCentre = 235;

} // namespace tavo::bmp

namespace tavo::ico {

inline constexpr int kComputerActive = 134;
inline constexpr int kPersonActive = 135;
inline constexpr int kComputerIdle = 138;
inline constexpr int kPersonIdle = 139;
// Add the die 1..6.
inline constexpr int kPersonLastDie = 239;
inline constexpr int kComputerLastDie = 249;
inline constexpr int kPersonThrown = 259;
inline constexpr int kComputerThrown = 269;

} // namespace tavo::ico
