// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the service accepts as a nickname, server name, address, check value and password.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tavo::webservice {

// The game's nickname limits: letters A-Z a-z and digits only, 2 to 19 characters.
inline constexpr int kNickMin = 2;
inline constexpr int kNickMax = 19;
// A name arriving from the game may be one longer than registration allows (its input holds 20).
inline constexpr int kNickFieldMax = 20;
inline constexpr int kServerNameMin = 4;
inline constexpr int kServerNameMax = 25;
inline constexpr int kPasswordMin = 4;
inline constexpr int kPasswordMax = 20;

// Only letters A-Z a-z and digits, `min` to `max` characters.
bool IsPlainName(const QString& text, int min, int max);
bool IsNickname(const QString& text);
// "Spieler1" to "Spieler4" in any case: the game's names of anonymous players, never registered.
bool IsDefaultName(const QString& text);

// A dotted IPv4 address of four decimal groups 0..255; gives the second group.
std::optional<std::uint32_t> SecondGroupOf(const QString& address);

// Whether `text` is a decimal check value that fits `address`.
bool CheckValueFitsAddress(const QString& text, const QString& address);

// The points a game server may report: a capture and the four finishing places.
bool IsAllowedPointCount(const QString& text);

} // namespace tavo::webservice
