// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Command numbers of the main window's menu and keys.
#pragma once

namespace tavo::cmd {

inline constexpr int kGameNew = 40001;
inline constexpr int kLeave = 2;
inline constexpr int kPlayerStats = 40002;
inline constexpr int kBackground = 40006;
inline constexpr int kConsole = 40043;
inline constexpr int kOpenPrivateServer = 40010;
inline constexpr int kOpenPublicServer = 40034;
inline constexpr int kCloseServer = 40016;
inline constexpr int kServerNick = 40012;
inline constexpr int kStartWithRed = 40017;
inline constexpr int kStartWithBlue = 40020;
inline constexpr int kStartWithYellow = 40019;
inline constexpr int kStartWithGreen = 40018;
inline constexpr int kAllowPlayRed = 40035;
inline constexpr int kAllowPlayBlue = 40036;
inline constexpr int kAllowPlayYellow = 40037;
inline constexpr int kKickRed = 40021;
inline constexpr int kKickBlue = 40022;
inline constexpr int kKickYellow = 40023;
inline constexpr int kLockAll = 40039;
inline constexpr int kLockAnonymous = 40068;
inline constexpr int kClientAddresses = 40029;
inline constexpr int kConnect = 40011;
inline constexpr int kDisconnect = 40031;
inline constexpr int kClientNick = 40030;
inline constexpr int kClearChat = 40032;
inline constexpr int kSoundsOn = 40066;
inline constexpr int kUpdateCheck = 40041;
inline constexpr int kHelp = 40008;
// The computer's level; numbers above those of the other commands.
inline constexpr int kStrengthStandard = 40101;
inline constexpr int kStrengthStrong = 40102;
inline constexpr int kStrengthEasy = 40103;
inline constexpr int kStrengthMaster = 40104;
// The window's language: the desktop's, German or English.
inline constexpr int kLanguageDesktop = 40111;
inline constexpr int kLanguageGerman = 40112;
inline constexpr int kLanguageEnglish = 40113;
// The web service's address and authority.
inline constexpr int kOnlineService = 40114;
// Games of this copy alone: taking back a person's move, saving and loading.
inline constexpr int kUndoMove = 40121;
inline constexpr int kSaveGame = 40122;
inline constexpr int kLoadGame = 40123;
// The move the best level would make, for the person whose piece waits to be moved.
inline constexpr int kHint = 40124;

} // namespace tavo::cmd

namespace tavo::timer {

inline constexpr int kComputer = 2;
inline constexpr int kConnectProgress = 110;
inline constexpr int kFlash = 123;
inline constexpr int kGuestbook = 1000;

inline constexpr int kConnectProgressMs = 100;
inline constexpr int kFlashMs = 500;
inline constexpr int kGuestbookMs = 100000;

} // namespace tavo::timer
