// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's levels by name, the one call that picks a move at a level, and the move the best
// level suggests on the cells of a game.
#pragma once

#include "game/cells.h"
#include "game/easyplayer.h"
#include "game/fastboard.h"
#include "game/masterplayer.h"
#include "game/strongplayer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo {

// The standard player of the rules stays the first value, the default everywhere.
enum class Strength : std::uint8_t { kStandard, kStrong, kEasy, kMaster };

// Every level, the weakest first.
inline constexpr std::array<Strength, 4> kStrengths{Strength::kEasy, Strength::kStandard, Strength::kStrong,
                                                    Strength::kMaster};
inline constexpr Strength kBestStrength = Strength::kMaster;

// "easy", "standard", "strong" or "master", as options and tools name the levels.
constexpr const char* StrengthName(Strength s) {
    switch (s) {
    case Strength::kEasy:
        return "easy";
    case Strength::kStrong:
        return "strong";
    case Strength::kMaster:
        return "master";
    case Strength::kStandard:
        break;
    }
    return "standard";
}
constexpr std::optional<Strength> ParseStrength(std::string_view name) {
    for (const Strength s : kStrengths)
        if (name == StrengthName(s))
            return s;
    return std::nullopt;
}

// Works out once what the level's first decision would otherwise pay for (the master's table of
// turns alone), so that no decision waits for it. Safe from any thread; cheap once done.
void PrepareLevel(Strength level);

// The choice of colour c with die d among the pieces in `movable` (Movable(c, d), at least one) at
// the level: a piece index 0..3.
int LevelPick(Strength level, const FastBoard& board, int c, int d, unsigned movable);

// Chooses by the level set for each colour.
struct LevelChooser {
    std::array<Strength, 4> level{};
    StrongPlayerOptions strong{};
    MasterPlayerOptions master{};
    int operator()(const FastBoard& b, int c, int d, unsigned movable) const;
};

struct SuggestedMove {
    int piece = 0; // 0..3
    int from = 0;  // the field numbers of the cells
    int to = 0;
    friend constexpr bool operator==(const SuggestedMove&, const SuggestedMove&) = default;
};

// The move the best level makes for `colour` with the die in its die cell, on the sixteen piece
// cells; nullopt when no piece may move by it. For a colour whose turn it is and whose die is unused.
std::optional<SuggestedMove> SuggestMove(const CCellStore& cells, int colour);

} // namespace tavo
