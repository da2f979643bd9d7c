// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The server's messages from its game and seats, their recipients and the info answer.
#include "net/statemessages.h"

#include "net/packets.h"

#include <algorithm>

namespace tavo::net {

namespace {

// A name as the info answer carries it: Windows-1252, at most 19 bytes.
std::string WireName(const GameState& state, int c) {
    // Converted before it is cut, so that the limit counts wire bytes and no UTF-8 character is
    // split.
    std::string name = Utf8ToCp1252(state.g_playerName[static_cast<std::size_t>(c)]);
    // The min keeps a short name from being padded with NULs, which would end the info answer
    // after it.
    name.resize(std::min(name.size(), kMaxPlayerName));
    return name;
}

} // namespace

std::optional<msg::Dice> DiceOf(const CCellStore& cells, const GameState& state, int c) {
    if (!IsColour(c))
        return std::nullopt;
    const int die = cells.Die(c);
    // The tries come from one counter of the whole game, whichever colour is asked for.
    return msg::Dice{c, die != 0 ? die : state.g_lastDie[static_cast<std::size_t>(c)], state.g_tries};
}

std::optional<msg::Pieces> PiecesOf(const CCellStore& cells, int c) {
    if (!IsColour(c))
        return std::nullopt;
    return msg::Pieces{c, {cells.Piece(c, 0), cells.Piece(c, 1), cells.Piece(c, 2), cells.Piece(c, 3)}};
}

msg::PlayerList PlayerListFor(const GameState& state, const SeatTable& seats, int newSeat) {
    msg::PlayerList list;
    // The new seat is skipped even when the table already marks it as used: with seats 0 and 2 in
    // use and newSeat 2, the list is seat 0, then the host.
    for (int s = 0; s < kSeats; ++s)
        if (seats.used[static_cast<std::size_t>(s)] && s != newSeat)
            list.players.push_back({s, state.g_playerName[static_cast<std::size_t>(s)]});
    list.players.push_back({kHostColour, state.g_playerName[kHostColour]});
    return list;
}

// The host has no entry here, so the list is empty when the requester is the only client.
msg::ClientAddresses AddressesFor(const SeatTable& seats, int requester) {
    msg::ClientAddresses list;
    for (int s = 0; s < kSeats; ++s)
        if (seats.used[static_cast<std::size_t>(s)] && s != requester)
            list.clients.push_back({s, seats.address[static_cast<std::size_t>(s)]});
    return list;
}

msg::Welcome WelcomeFor(const GameState& state, int seat) {
    // Filled by position, so the order must match the fields of msg::Welcome.
    return {seat, state.g_onlineGame, state.g_publicGame, state.g_noWinnerYet};
}

msg::ChatLine VersionNotice(const std::string& homePage) {
    // The fixed words take 86 bytes, so a text field of 209 holds the whole sentence for a home
    // page of up to 123 bytes.
    return {kServerLine, "Server",
            "Deine Version ist veraltet! Unter " + homePage +
                " kannst Du dir die aktuellste Version herunterladen."};
}

int TurnChangeLeavesOut(const GameState& state, int ended, int next) {
    // IsSeat comes first because it also guards the index. A turn that stays with the same colour
    // leaves nobody out: ended 0, next 1 played remotely gives 1, but ended 1, next 1 gives
    // kNoSeat.
    return IsSeat(next) && next != ended && state.g_remotePlays[static_cast<std::size_t>(next)] ? next
                                                                                                : kNoSeat;
}

std::vector<int> Recipients(const SeatTable& seats, int dest, int leaveOut) {
    // A single seat is served even if it equals leaveOut, which counts only for kAllSeats.
    if (IsSeat(dest))
        return seats.used[static_cast<std::size_t>(dest)] ? std::vector<int>{dest} : std::vector<int>{};
    std::vector<int> out;
    // Other numbers that are no seat reach nobody.
    if (dest != kAllSeats)
        return out;
    for (int s = 0; s < kSeats; ++s)
        if (seats.used[static_cast<std::size_t>(s)] && s != leaveOut)
            out.push_back(s);
    return out;
}

std::array<std::uint8_t, kInfoAnswerSize> BuildInfoAnswer(const GameState& state,
                                                          const std::array<bool, 3>& seatUsed,
                                                          bool lockedForAll, bool lockedForAnonymous) {
    std::string text = WireName(state, kHostColour);
    for (int s = 0; s < kSeats; ++s)
        if (seatUsed[static_cast<std::size_t>(s)])
            text += "  " + WireName(state, s);
    // One mark at most; the lock for all hides the one for anonymous players.
    if (lockedForAll)
        text += '@';
    else if (lockedForAnonymous)
        text += '#';
    // Zeroed, so the bytes behind the text end it. Four names of 19 bytes, three separators of 2
    // and a mark make 83, well inside the 100.
    std::array<std::uint8_t, kInfoAnswerSize> bytes{};
    // The NUL must stay inside the answer.
    std::copy_n(text.begin(), std::min(text.size(), kInfoAnswerSize - 1), bytes.begin());
    return bytes;
}

} // namespace tavo::net
