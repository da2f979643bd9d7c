// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The seat numbers the packets carry and the numbers that stand in for them.
#pragma once

namespace tavo::net {

// Seats and the numbers that stand in for them.
inline constexpr int kAllSeats = 3;    // as a destination: every held seat
inline constexpr int kHostColour = 3;  // the host's colour where a seat or colour is named
inline constexpr int kNoSeat = -1;     // as the seat left out: nobody
inline constexpr int kLatecomer = 4;   // GameStart's colour for a client joining a running game
inline constexpr int kNobodyMoves = 5; // TurnChange's colour when no colour holds the turn
inline constexpr int kServerLine = 4;  // ChatLine's speaker for a line of the server program

} // namespace tavo::net
