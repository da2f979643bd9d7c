// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Control numbers of the lobby dialogs; each control carries its number as its object name.
#pragma once

namespace tavo::lobby {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// Nickname dialog.
inline constexpr int kNickEdit = 1022;
inline constexpr int kPasswordEdit = 1023;
inline constexpr int kNickLabel = 1031;
inline constexpr int kPasswordLabel = 1032;
inline constexpr int kRegistrationLink = 1027;

// About dialog.
inline constexpr int kHomePageLink = 1027;
inline constexpr int kAboutTitle = 1028;
inline constexpr int kCreditLine = 1029;

} // namespace tavo::lobby
