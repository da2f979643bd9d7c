// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The packet builders of server and client, the recipients of a server packet and the info answer.
#include "net/wire.h"

#include <algorithm>

namespace tavo::net {

namespace {

constexpr std::string_view kHostSeparator = " - ";
constexpr std::uint8_t kKindServerLine = 4;
constexpr std::uint8_t kKindRename = 5;
constexpr std::uint8_t kKindPlayerList = 10;
constexpr std::uint8_t kKindEntered = 20;
constexpr std::uint8_t kKindAddresses = 30;
constexpr int kHostSeat = 3;

WirePacket ToPacket(const PacketHeader& header) {
    const auto bytes = EncodeHeader(header);
    return WirePacket{{bytes.begin(), bytes.end()}};
}

// A 12-byte packet; words not given are 0. Values travel modulo 2^16, as the 16-bit words hold them.
template <typename... Words> WirePacket Bare(char type, Words... words) {
    static_assert(sizeof...(Words) <= 5);
    return ToPacket(PacketHeader{type, {static_cast<std::uint16_t>(words)...}});
}

// The words of an 'M' header mean nothing; they go out as 0.
WirePacket WithBlock(const TextBlock& block) {
    WirePacket packet = ToPacket(PacketHeader{'M', {}});
    const auto bytes = EncodeBlock(block);
    packet.bytes.insert(packet.bytes.end(), bytes.begin(), bytes.end());
    return packet;
}

// Every block starts with empty fields, so what a kind leaves unset travels empty.
TextBlock Block(int kind, std::string text1252, std::string_view name1252) {
    TextBlock block;
    block.kind = static_cast<std::uint8_t>(kind);
    block.text = std::move(text1252);
    block.SetName(name1252);
    return block;
}

// A player's name as it travels: Windows-1252, at most 19 bytes; empty for an index without a name.
std::string WireName(const GameState& state, int c) {
    if (c < 0 || c >= static_cast<int>(state.g_playerName.size()))
        return {};
    std::string name = Utf8ToCp1252(state.g_playerName[c]);
    name.resize(std::min(name.size(), kMaxPlayerName));
    return name;
}

WirePacket PiecesPacket(const CCellStore& cells, int c) {
    return Bare('P', c, cells.Piece(c, 0), cells.Piece(c, 1), cells.Piece(c, 2), cells.Piece(c, 3));
}

TextBlock PlayerList(const ServerView& view, int newSeat) {
    TextBlock block = Block(kKindPlayerList, {}, {});
    std::size_t listed = 0;
    const auto add = [&](int seat) {
        block.text += WireName(view.state, seat) + ';';
        block.name[listed++] = static_cast<std::uint8_t>(seat);
    };
    for (int s = 0; s < 3; ++s)
        if (view.seatUsed[s] && s != newSeat)
            add(s);
    add(kHostSeat);
    return block;
}

struct AddressEntry {
    int seat;
    std::string address; // Windows-1252, up to the separator
    std::string host;    // behind the separator; empty while the reverse lookup has not answered
};

std::size_t ListLength(const std::vector<AddressEntry>& entries) {
    std::size_t length = 1; // the closing "|"
    for (const auto& e : entries)
        length += e.address.size() + (e.host.empty() ? 0 : kHostSeparator.size() + e.host.size()) + 1;
    return length;
}

// Keeps the list and its NUL inside the text field. Host names give way first, the longest one byte at a
// time, so every entry keeps its address and an equal share of its host name; an entry whose address alone
// does not fit any more is dropped from the end, so the seat bytes still match.
void FitAddresses(std::vector<AddressEntry>& entries) {
    constexpr std::size_t limit = kTextField - 1;
    while (ListLength(entries) > limit) {
        const auto longest =
            std::max_element(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.host.size() < b.host.size(); });
        if (longest == entries.end() || longest->host.empty())
            break;
        longest->host.pop_back();
    }
    while (ListLength(entries) > limit)
        entries.pop_back();
}

TextBlock ClientAddresses(const ServerView& view, int requester) {
    std::vector<AddressEntry> entries;
    for (int s = 0; s < 3; ++s) {
        if (!view.seatUsed[s] || s == requester)
            continue;
        const std::string full = Utf8ToCp1252(view.seatAddress[s]);
        const auto split = full.find(kHostSeparator);
        if (split == std::string::npos)
            entries.push_back({s, full, {}});
        else
            entries.push_back({s, full.substr(0, split), full.substr(split + kHostSeparator.size())});
    }
    FitAddresses(entries);
    TextBlock block = Block(kKindAddresses, {}, {});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        block.text += e.address;
        if (!e.host.empty())
            block.text.append(kHostSeparator).append(e.host);
        block.text += ';';
        block.name[i] = static_cast<std::uint8_t>(e.seat);
    }
    block.text += '|';
    return block;
}

std::string VersionNotice(const std::string& homePage) {
    return Utf8ToCp1252("Deine Version ist veraltet! Unter " + homePage +
                        " kannst Du dir die aktuellste Version herunterladen.");
}

// The seat a broadcast leaves out, or -1.
int ExcludedSeat(const GameState& state, char type, int value, int extra) {
    switch (type) {
    case 'k': // extra names the kicking moderator, who must hear of the kick too
        return -1;
    case 'R': // that client gets a Turn instead
        return IsSeat(extra) && extra != value && state.g_remotePlays[extra] ? extra : -1;
    default:
        return extra;
    }
}

} // namespace

WirePacket BuildServerPacket(const ServerView& view, int dest, int value, char type, std::string_view text,
                             int extra, int shout) {
    const GameState& s = view.state;
    switch (type) {
    case 'A':
        return Bare('A', value, IsSeat(value) && s.g_remotePlays[value]);
    case 'B':
        return WithBlock(PlayerList(view, dest));
    case 'C':
        return Bare('C', view.lockedForAnonymous);
    case 'D': {
        if (!IsColour(value))
            return {};
        const int die = view.cells.Die(value);
        return Bare('D', value, die != 0 ? die : s.g_lastDie[value], s.g_tries);
    }
    case 'E':
    case 'L':
    case 'O':
    case 'Q':
    case 'V':
        return Bare(type);
    case 'F':
    case 'I':
    case 'J':
    case 'K':
    case 'Z':
        return Bare(type, value);
    case 'G':
        return Bare('G', shout, value);
    case 'M':
        return WithBlock(Block(value, Utf8ToCp1252(text), WireName(s, value)));
    case 'N':
        return WithBlock(Block(kKindRename + value, Utf8ToCp1252(text), WireName(s, value)));
    case 'P':
        return IsColour(value) ? PiecesPacket(view.cells, value) : WirePacket{};
    case 'R':
        return Bare('R', extra, value);
    case 'S':
        return Bare('S', value, s.g_publicGame, s.g_publicGame);
    case 'T':
        return Bare('T', dest, value, s.g_tries);
    case 'W':
        return Bare('W', dest, s.g_onlineGame, s.g_publicGame, s.g_publicGame, s.g_noWinnerYet);
    case 'X':
        return Bare('X', view.lockedForAll);
    case 'Y':
        return WithBlock(Block(kKindEntered + value, Utf8ToCp1252(text), {}));
    case 'k':
        return Bare('k', value, extra);
    case 'o':
        return WithBlock(Block(kKindServerLine, VersionNotice(view.homePage), "Server"));
    case 'w':
        return WithBlock(ClientAddresses(view, dest));
    default:
        return {};
    }
}

std::vector<int> Recipients(const ServerView& view, int dest, char type, int value, int extra) {
    if (IsSeat(dest))
        return view.seatUsed[dest] ? std::vector<int>{dest} : std::vector<int>{};
    std::vector<int> seats;
    if (dest != kHostSeat)
        return seats;
    const int excluded = ExcludedSeat(view.state, type, value, extra);
    for (int s = 0; s < 3; ++s)
        if (view.seatUsed[s] && s != excluded)
            seats.push_back(s);
    return seats;
}

WirePacket BuildClientPacket(const CCellStore& cells, const GameState& state, int value, char type,
                             std::string_view text, std::string_view token, int shout) {
    switch (type) {
    case 'D':
        return IsColour(value) ? Bare('D', value, cells.Die(value), state.g_tries) : WirePacket{};
    case 'G':
        return Bare('G', shout);
    case 'J':
        return WithBlock(Block(kKindEntered, std::string(token), Utf8ToCp1252(text)));
    case 'M':
        return WithBlock(Block(0, Utf8ToCp1252(text), {}));
    case 'N':
        return WithBlock(Block(kKindRename, std::string(token), Utf8ToCp1252(text)));
    case 'P':
        return IsColour(value) ? PiecesPacket(cells, value) : WirePacket{};
    case 'T':
        return IsColour(value) ? Bare('T', state.g_finished[value] ? 1 : 2) : WirePacket{};
    case 'k':
        return Bare('k', value);
    case 'w':
        return Bare('w');
    default:
        return {};
    }
}

std::array<std::uint8_t, kInfoAnswerSize> BuildInfoAnswer(const GameState& state,
                                                          const std::array<bool, 3>& seatUsed,
                                                          bool lockedForAll, bool lockedForAnonymous) {
    std::string text = WireName(state, kHostSeat);
    for (int s = 0; s < 3; ++s)
        if (seatUsed[s])
            text += "  " + WireName(state, s);
    if (lockedForAll)
        text += '@';
    else if (lockedForAnonymous)
        text += '#';
    std::array<std::uint8_t, kInfoAnswerSize> bytes{};
    // The NUL must stay inside the answer.
    std::copy_n(text.begin(), std::min(text.size(), kInfoAnswerSize - 1), bytes.begin());
    return bytes;
}

} // namespace tavo::net
