// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The variables that turn flow, moves, computer player and network share, under their given names.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavo {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

enum NetRole : std::uint16_t { kNotNetworked = 0, kServer = 1, kClient = 2 };

inline constexpr std::size_t kMaxPlayerName = 19;
// Red, blue and yellow: the seats of the clients; green is the host's.
inline constexpr int kSeats = 3;
inline constexpr std::array<const char*, 5> kDefaultPlayerName{"Spieler1", "Spieler2", "Spieler3", "Spieler4",
                                                               "System"};

struct GameState {
    std::array<bool, 4> g_turn{true, true, true, true};
    bool g_firstThrowPending = true;
    std::uint16_t g_tries = 0;
    // 0 cannot move, 1 can move, 2 in the house or parked for good.
    std::array<std::uint16_t, 4> g_movable{};
    std::array<std::uint16_t, 4> g_lastDie{};
    std::array<bool, 4> g_finished{};
    std::array<bool, 4> g_computer{};
    std::uint32_t g_computerSpeedMs = 1000;
    bool g_noWinnerYet = true;
    std::int32_t g_finishPoints = 40;
    std::int32_t g_remoteTurnColour = -1;
    std::array<std::array<std::uint16_t, 6>, 4> g_diceStats{};
    std::array<std::uint16_t, 4> g_throwCount{};
    // UTF-8, at most 19 characters; index 4 names the system.
    std::array<std::string, 5> g_playerName{kDefaultPlayerName[0], kDefaultPlayerName[1],
                                            kDefaultPlayerName[2], kDefaultPlayerName[3],
                                            kDefaultPlayerName[4]};
    std::array<Rgb, 4> g_textColour{Rgb{200, 28, 28}, Rgb{28, 28, 200}, Rgb{150, 150, 50}, Rgb{0, 128, 0}};
    Rgb g_systemColour{50, 50, 50};
    std::uint16_t g_netRole = kNotNetworked;
    bool g_onlineGame = false;
    bool g_publicGame = false;
    std::array<bool, kSeats> g_remotePlays{};
    // A client's connection was lost, not closed: its board stays as it stood, and nobody plays
    // on it until a new game or connection.
    bool connectionLost = false;

    bool IsOnlineClient() const { return g_netRole == kClient && g_onlineGame; }
    bool IsServer() const { return g_netRole == kServer; }
    // Played by a person: a client's colour, or green while the host plays it.
    bool PlayedByPerson(int c) const { return c < kSeats ? g_remotePlays[c] : !g_computer[3]; }
};

} // namespace tavo
