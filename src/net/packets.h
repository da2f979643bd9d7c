// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The packet letters under the names of protocol.md, and the seat numbers the packets carry.
#pragma once

namespace tavo::net {

// What the server sends.
enum class ServerPacket : char {
    AllowPlay = 'A',
    PlayerList = 'B',
    AnonymousLock = 'C',
    Dice = 'D',
    GameOver = 'E',
    Finished = 'F',
    Shout = 'G',
    HostBreak = 'I',
    Join = 'J',
    Kicked = 'K',
    ServerLocked = 'L',
    Message = 'M',
    Rename = 'N',
    AnonymousRefused = 'O',
    Pieces = 'P',
    ServerFull = 'Q',
    TurnChange = 'R',
    GameStart = 'S',
    Turn = 'T',
    GuestbookNotice = 'V',
    Welcome = 'W',
    ServerLock = 'X',
    PlayerEntered = 'Y',
    PlayerLeft = 'Z',
    KickedBy = 'k',
    VersionNotice = 'o',
    ClientAddresses = 'w',
};

// What a client sends.
enum class ClientPacket : char {
    Dice = 'D',
    Shout = 'G',
    JoinAnswer = 'J',
    Message = 'M',
    RenameRequest = 'N',
    Pieces = 'P',
    TurnOver = 'T',
    KickRequest = 'k',
    ClientAddressesRequest = 'w',
};

constexpr char Letter(ServerPacket packet) {
    return static_cast<char>(packet);
}
constexpr char Letter(ClientPacket packet) {
    return static_cast<char>(packet);
}

// Seats and the numbers that stand in for them.
inline constexpr int kSeats = 3;       // red, blue and yellow; green is the host's
inline constexpr int kAllSeats = 3;    // as a destination: every held seat
inline constexpr int kHostColour = 3;  // the host's colour where a seat or colour is named
inline constexpr int kNoSeat = -1;     // as the seat left out: nobody
inline constexpr int kLatecomer = 4;   // GameStart's colour for a client joining a running game
inline constexpr int kNobodyMoves = 5; // TurnChange's colour when no colour holds the turn
// TurnOver's first word.
inline constexpr int kTurnOverFinished = 1;

} // namespace tavo::net
