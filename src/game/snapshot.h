// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A local game put aside: what it takes to go on with it exactly where it stood.
#pragma once

#include "game/board.h"
#include "game/die.h"
#include "game/levels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo {

// The board, the dice, whose turn it is, the statistics and who plays what. Names, the network role
// and the online flags are not part of it: only a game of this copy alone is put aside.
struct GameSnapshot {
    std::array<OwnPieces, kColours> pieces{};
    std::array<int, kColours> dice{};
    std::array<bool, kColours> turn{true, true, true, true};
    bool firstThrowPending = true;
    std::uint16_t tries = 0;
    std::array<std::uint16_t, kColours> lastDie{};
    std::array<bool, kColours> finished{};
    std::array<bool, kColours> computer{};
    std::array<Strength, kColours> strength{};
    std::uint32_t computerSpeedMs = 1000;
    std::array<std::array<std::uint16_t, 6>, kColours> diceStats{};
    std::array<std::uint16_t, kColours> throwCount{};
    // None when the game's die is not a CRandomDie (a scripted one): it is then kept as it is.
    std::optional<DieState> die;

    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

// Which part of a snapshot no game can reach, or nullopt when the rules could have made it. The
// parts are named as the save file's keys name them ("red", "dice", "turn", ...).
std::optional<std::string_view> ImpossiblePart(const GameSnapshot& snapshot);

} // namespace tavo
