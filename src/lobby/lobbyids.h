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

// Connect dialog.
inline constexpr int kRefresh = 3;
inline constexpr int kAddressBox = 1023;
inline constexpr int kNickField = 1031;
inline constexpr int kPasswordField = 1032;
inline constexpr int kDeleteAddress = 1033;
inline constexpr int kListProgress = 1043;
inline constexpr int kListAddresses = 1044;
inline constexpr int kServerList = 1047;
inline constexpr int kPingUnder2000 = 1048;
inline constexpr int kPingUnder6000 = 1049;
inline constexpr int kPingUnder1000 = 1050;
inline constexpr int kAnonymousBox = 1053;
inline constexpr int kConnectRegistrationLink = 1027;

// About dialog.
inline constexpr int kHomePageLink = 1027;
inline constexpr int kAboutTitle = 1028;
inline constexpr int kCreditLine = 1029;

// Online service dialog ("Einstellungen > Online-Dienst...").
inline constexpr int kServiceAddress = 1101;
inline constexpr int kServiceAuthority = 1102;
inline constexpr int kServiceBrowse = 1103;
inline constexpr int kServiceCheck = 1104;
inline constexpr int kServiceResult = 1105;

} // namespace tavo::lobby
