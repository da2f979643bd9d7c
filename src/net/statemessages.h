// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The messages a server makes from its game and seat table, who receives them, and the info
// port's answer. Standard C++ only.
#pragma once

#include "game/cells.h"
#include "game/gamestate.h"
#include "net/messages.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavo::net {

// Who holds the seats, and from where.
struct SeatTable {
    std::array<bool, 3> used{};
    std::array<std::string, 3> address{}; // UTF-8: dotted address, " - " and host name
};

// A colour's die as it is shown: the die cell, or its last die while the cell is empty.
std::optional<msg::Dice> DiceOf(const CCellStore& cells, const GameState& state, int colour);
std::optional<msg::Pieces> PiecesOf(const CCellStore& cells, int colour);
// For a newly admitted seat: the other seats in use in the order 0, 1, 2, then the host.
msg::PlayerList PlayerListFor(const GameState& state, const SeatTable& seats, int newSeat);
// For a moderator: the addresses of the other seats in use.
msg::ClientAddresses AddressesFor(const SeatTable& seats, int requester);
msg::Welcome WelcomeFor(const GameState& state, int seat);
// The server program's line to a client that never answered its seat offer. `homePage` is UTF-8.
msg::ChatLine VersionNotice(const std::string& homePage);

// The seat a TurnChange leaves out, or kNoSeat: the client of `next`, which gets a Turn instead.
int TurnChangeLeavesOut(const GameState& state, int ended, int next);
// The seats, in the order 0, 1, 2, a message goes to: `dest` 0..2 alone if in use; kAllSeats every
// seat in use but `leaveOut`.
std::vector<int> Recipients(const SeatTable& seats, int dest, int leaveOut);

// The 100-byte answer of the info port: host name, "  " + name per seat in use, then "@" when
// locked for all or "#" when locked for anonymous players; NUL-terminated, cut to fit.
std::array<std::uint8_t, kInfoAnswerSize> BuildInfoAnswer(const GameState& state,
                                                          const std::array<bool, 3>& seatUsed,
                                                          bool lockedForAll, bool lockedForAnonymous);

} // namespace tavo::net
