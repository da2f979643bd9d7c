// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Control numbers of the main window that the rules refer to.
#pragma once

#include <array>

namespace tavo::ctl {

inline constexpr int kChatInput = 105;

// Piece i of colour c is cell kFirstPieceCell + 4c + i; the die of colour c is kFirstDieCell + c.
inline constexpr int kFirstPieceCell = 1001;
inline constexpr int kLastPieceCell = 1016;
inline constexpr int kFirstDieCell = 1040;
inline constexpr int kLastDieCell = 1043;

inline constexpr int kDiceRed = 1050;
inline constexpr int kDiceBlue = 1051;
inline constexpr int kDiceYellow = 1052;
inline constexpr int kDiceGreen = 1053;

} // namespace tavo::ctl

namespace tavo {

inline constexpr std::array<int, 16> g_pieceCellId{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                                   1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016};
inline constexpr std::array<int, 4> g_dieCellId{1040, 1041, 1042, 1043};

} // namespace tavo
