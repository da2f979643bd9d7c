// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the game and the web service agree on: the fixed texts and numbers both sides must share.
// Standard C++ only, so that the service can use it as the game does.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavo::service {

// Sent as the agent of every request, so that the service can tell this program's requests.
inline constexpr std::string_view kClientId = "TAVO_Client_098_Linux_Qt6_Net"; // 29: letters, digits, "_"
// A successful authuser answer begins with it; the 20-character token follows.
inline constexpr std::string_view kLoginMarker = "LoginOK7Qm2Xv9Rt4Kp8Zw3Ny6Hb1Jd5Fs0Gc2Lq8Tx4Vr7Pe9";
// A successful authclient answer begins with it; the moderator marker may follow.
inline constexpr std::string_view kTokenMarker = "TokenOK3Wd8Hs5Lp2Zq7Nv4Kx";
inline constexpr std::string_view kModeratorMarker = "ModRight6Tb9Qe2Yf5Uj8Pm1C";
inline constexpr std::size_t kTokenLength = 20;

// The newest version's token, which version.php answers while no newer version exists.
inline constexpr std::string_view kVersionToken = "TAVO098 #0001";

// Check value of list and points requests: (draw mod size + start) * multiplier, plus the
// second group of the address. Each fits 16 bits; together they stay within 32 bits.
inline constexpr std::uint32_t kCheckMultiplier = 7;
inline constexpr std::uint32_t kCheckRangeStart = 1000;
inline constexpr std::uint32_t kCheckRangeSize = 9000;

// The service's scripts.
inline constexpr std::string_view kAuthUser = "authuser.php";
inline constexpr std::string_view kAuthClient = "authclient.php";
inline constexpr std::string_view kServerList = "tavo_server.php";
inline constexpr std::string_view kPoints = "tavo_points.php";
inline constexpr std::string_view kGuestbookCheck = "tavo_gbcheck.php";
inline constexpr std::string_view kVersion = "version.php";
inline constexpr std::string_view kGuestbookPage = "tavo_showgb.php";

// Answers of tavo_server.php.
inline constexpr std::string_view kInsertListed = "0"; // begins with "0": listed
inline constexpr std::string_view kInsertUnreachable =
    "66";                                           // begins with "66": not reachable from the internet
inline constexpr std::string_view kShowEmpty = "3"; // begins with "3": no server listed

// Whether a check value fits an address: it is (k * multiplier + second group) for a k in range.
constexpr bool CheckValueFits(std::uint64_t value, std::uint32_t secondGroup) {
    if (value < secondGroup)
        return false;
    const std::uint64_t base = value - secondGroup;
    if (base % kCheckMultiplier != 0)
        return false;
    const std::uint64_t k = base / kCheckMultiplier;
    return k >= kCheckRangeStart && k < kCheckRangeStart + kCheckRangeSize;
}

} // namespace tavo::service
