// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The messages as bytes and back: the type letters and block kinds of the protocol live here alone.
#include "game/gameevents.h"
#include "net/messages.h"

#include <algorithm>

namespace tavo::net {

namespace {

constexpr std::string_view kHostSeparator = " - ";
// Block kinds: 0 to 3 are chat lines of a colour and 4 is one of the server. Rename and entered
// are bases to which the colour is added, giving 5 to 8 and 20 to 23, so a new kind must stay
// clear of these ranges.
constexpr int kKindServerLine = 4;
constexpr int kKindRename = 5;
constexpr int kKindPlayerList = 10;
constexpr int kKindEntered = 20;
constexpr int kKindAddresses = 30;
constexpr std::uint16_t kTurnOverFinished = 1;
constexpr std::uint16_t kTurnOverGoesOn = 2;

WirePacket ToPacket(const PacketHeader& header) {
    const auto bytes = EncodeHeader(header);
    return WirePacket{{bytes.begin(), bytes.end()}};
}

// A 12-byte packet; words not given are 0.
template <typename... Words> WirePacket Bare(char type, Words... words) {
    // A header has five words. Each value is cut to 16 bits without a check: a bool travels as 0
    // or 1, and -1 would arrive as 65535.
    static_assert(sizeof...(Words) <= 5);
    return ToPacket(PacketHeader{type, {static_cast<std::uint16_t>(words)...}});
}

// The words of an 'M' header mean nothing; they go out as 0.
WirePacket WithBlock(const TextBlock& block) {
    // A text message is a header with the block letter followed directly by the block. The
    // receiver's reassembler takes that letter as the sign that the next bytes are a whole block.
    WirePacket packet = ToPacket(PacketHeader{kBlockLetter, {}});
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

// A name as it travels: Windows-1252, at most 19 bytes.
std::string WireName(const std::string& utf8) {
    // Converted first and cut afterwards, so the limit counts bytes on the wire, and the cut
    // cannot split a character because Windows-1252 uses one byte for each.
    std::string name = Utf8ToCp1252(utf8);
    name.resize(std::min(name.size(), kMaxPlayerName));
    return name;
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
        // Among equally long hosts the first is found. With hosts of 10 and 4 bytes and 8 bytes
        // too many, the first shrinks to 4, then each loses one more, leaving 3 and 3.
        const auto longest =
            std::max_element(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.host.size() < b.host.size(); });
        // An empty longest host means that all hosts are gone and only addresses are left to drop.
        if (longest == entries.end() || longest->host.empty())
            break;
        // Taking a host's last byte saves four bytes, since its separator is no longer written
        // either.
        longest->host.pop_back();
    }
    while (ListLength(entries) > limit)
        entries.pop_back();
}

TextBlock AddressBlock(const msg::ClientAddresses& list) {
    std::vector<AddressEntry> entries;
    for (const auto& client : list.clients) {
        // Converted before it is split and measured, so the lengths FitAddresses() compares are
        // wire bytes and not UTF-8 bytes.
        const std::string full = Utf8ToCp1252(client.address);
        // Splits at the first separator, so a further " - " stays part of the host name. Without
        // one the whole text is the address.
        const auto split = full.find(kHostSeparator);
        if (split == std::string::npos)
            entries.push_back({client.seat, full, {}});
        else
            entries.push_back(
                {client.seat, full.substr(0, split), full.substr(split + kHostSeparator.size())});
    }
    // Has to run before the block is filled: text and seat bytes are both written from the
    // shortened list and so stay paired.
    FitAddresses(entries);
    TextBlock block = Block(kKindAddresses, {}, {});
    // The name field carries one seat byte for each entry, so its size also limits the number of
    // entries.
    for (std::size_t i = 0; i < entries.size() && i < kNameField; ++i) {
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

// The name field holds seat numbers here, not a name: byte i belongs to the i-th piece of the
// text. Unlike the address list, this text gets no closing bar.
TextBlock PlayerListBlock(const msg::PlayerList& list) {
    TextBlock block = Block(kKindPlayerList, {}, {});
    for (std::size_t i = 0; i < list.players.size() && i < kNameField; ++i) {
        block.text += WireName(list.players[i].name) + ';';
        block.name[i] = static_cast<std::uint8_t>(list.players[i].seat);
    }
    return block;
}

// The pieces of a ";"-separated text, each with the seat byte of its place.
template <typename Entry> std::vector<Entry> SeatedPieces(const TextBlock& block) {
    std::vector<Entry> entries;
    const std::string text = Cp1252ToUtf8(block.text);
    std::size_t start = 0;
    // A piece counts only once its ";" is found, so the closing "|" of an address list is left
    // out. Text "Ann;Bob;" with seat bytes 2 and 0 gives Ann at seat 2 and Bob at seat 0. The size
    // check keeps the index inside the name field when a text holds more pieces.
    for (std::size_t end = text.find(';'); end != std::string::npos && entries.size() < kNameField;
         start = end + 1, end = text.find(';', start))
        entries.push_back({block.name[entries.size()], text.substr(start, end - start)});
    return entries;
}

std::string Text(const TextBlock& block) {
    return Cp1252ToUtf8(block.text);
}
std::string Name(const TextBlock& block) {
    return Cp1252ToUtf8(block.Name());
}

} // namespace

WirePacket Encode(const ServerMessage& message) {
    // The visit needs a handler for each type of the variant, so a message added to ServerMessage
    // does not compile until it is encoded here. The decoders get no such help and must be
    // extended by hand.
    return std::visit(
        Overloaded{
            [](const msg::AllowPlay& m) { return Bare('A', m.colour, m.plays); },
            [](const msg::PlayerList& m) { return WithBlock(PlayerListBlock(m)); },
            [](const msg::AnonymousLock& m) { return Bare('C', m.locked); },
            [](const msg::Dice& m) { return Bare('D', m.colour, m.die, m.tries); },
            [](const msg::GameOver&) { return Bare('E'); },
            [](const msg::Finished& m) { return Bare('F', m.colour); },
            [](const msg::Shout& m) { return Bare('G', m.number, m.colour); },
            [](const msg::HostBreak& m) { return Bare('I', m.playsAgain); },
            [](const msg::Join& m) { return Bare('J', m.seat); },
            [](const msg::Kicked& m) { return Bare('K', m.seat); },
            [](const msg::ServerLocked&) { return Bare('L'); },
            [](const msg::ChatLine& m) {
                // The speaker is itself the block kind, which is why it has to stay within 0 to 4;
                // 5 would be read as a rename.
                return WithBlock(Block(m.speaker, Utf8ToCp1252(m.text), WireName(m.name)));
            },
            [](const msg::Rename& m) {
                // The old name travels in the name field, cut to the name limit, and the new one
                // in the text. Colour 2 makes kind 7.
                return WithBlock(Block(kKindRename + m.colour, Utf8ToCp1252(m.newName), WireName(m.oldName)));
            },
            [](const msg::AnonymousRefused&) { return Bare('O'); },
            [](const msg::Pieces& m) {
                return Bare('P', m.colour, m.fields[0], m.fields[1], m.fields[2], m.fields[3]);
            },
            [](const msg::ServerFull&) { return Bare('Q'); },
            [](const msg::TurnChange& m) { return Bare('R', m.next, m.ended); },
            [](const msg::GameStart& m) { return Bare('S', m.colour, m.isPublic, m.isPublic); },
            [](const msg::Turn& m) { return Bare('T', m.seat, m.ended, m.tries); },
            [](const msg::GuestbookNotice&) { return Bare('V'); },
            [](const msg::Welcome& m) {
                // The public flag goes out in two words, and DecodeServerHeader() takes the game
                // as public only if both are set.
                return Bare('W', m.seat, m.gameRunning, m.isPublic, m.isPublic, m.noWinnerYet);
            },
            [](const msg::ServerLock& m) { return Bare('X', m.locked); },
            [](const msg::PlayerEntered& m) {
                return WithBlock(Block(kKindEntered + m.colour, Utf8ToCp1252(m.name), {}));
            },
            [](const msg::PlayerLeft& m) { return Bare('Z', m.seat); },
            [](const msg::KickedBy& m) { return Bare('k', m.seat, m.moderator); },
            [](const msg::Outdated&) { return Bare('o'); },
            [](const msg::ClientAddresses& m) { return WithBlock(AddressBlock(m)); },
        },
        message);
}

WirePacket Encode(const ClientMessage& message) {
    return std::visit(Overloaded{
                          [](const msg::Dice& m) { return Bare('D', m.colour, m.die, m.tries); },
                          [](const msg::ShoutRequest& m) { return Bare('G', m.number); },
                          [](const msg::JoinAnswer& m) {
                              // The token goes into the text field byte for byte, without the
                              // conversion the name gets. The kind is the same as that of a
                              // server's PlayerEntered for colour 0; only the direction tells them
                              // apart.
                              return WithBlock(Block(kKindEntered, m.token, Utf8ToCp1252(m.name)));
                          },
                          [](const msg::Say& m) { return WithBlock(Block(0, Utf8ToCp1252(m.text), {})); },
                          [](const msg::RenameRequest& m) {
                              // Laid out as the join answer is. The kind names no colour, since
                              // the server knows the seat by its connection.
                              return WithBlock(Block(kKindRename, m.token, Utf8ToCp1252(m.name)));
                          },
                          [](const msg::Pieces& m) {
                              return Bare('P', m.colour, m.fields[0], m.fields[1], m.fields[2], m.fields[3]);
                          },
                          [](const msg::TurnOver& m) {
                              return Bare('T', m.finished ? kTurnOverFinished : kTurnOverGoesOn);
                          },
                          [](const msg::KickRequest& m) { return Bare('k', m.seat); },
                          [](const msg::AddressesRequest&) { return Bare('w'); },
                      },
                      message);
}

std::optional<ServerMessage> DecodeServerHeader(const PacketHeader& h) {
    // Words are numbered from 1 to 5 here; w(0) would read outside the array.
    const auto w = [&h](int n) { return static_cast<int>(h.word[static_cast<std::size_t>(n - 1)]); };
    switch (h.type) {
    case 'A':
        return msg::AllowPlay{w(1), w(2) != 0};
    case 'C':
        return msg::AnonymousLock{w(1) != 0};
    case 'D':
        return msg::Dice{w(1), w(2), w(3)};
    case 'E':
        return msg::GameOver{};
    case 'F':
        return msg::Finished{w(1)};
    case 'G':
        return msg::Shout{w(1), w(2)};
    case 'I':
        return msg::HostBreak{w(1) != 0};
    case 'J':
        return msg::Join{w(1)};
    case 'K':
        return msg::Kicked{w(1)};
    case 'L':
        return msg::ServerLocked{};
    case 'O':
        return msg::AnonymousRefused{};
    case 'P':
        return msg::Pieces{w(1), {w(2), w(3), w(4), w(5)}};
    case 'Q':
        return msg::ServerFull{};
    case 'R':
        // The wire has the next colour first, the struct the ended one. A turn passing from 0 to 2
        // travels as the words 2, 0 and becomes ended 0, next 2.
        return msg::TurnChange{w(2), w(1)};
    case 'S':
        return msg::GameStart{w(1), w(2) != 0 && w(3) != 0};
    case 'T':
        return msg::Turn{w(1), w(2), w(3)};
    case 'V':
        return msg::GuestbookNotice{};
    case 'W':
        // The running flag must be exactly 1, while the other flags take anything but 0 as set.
        return msg::Welcome{w(1), w(2) == 1, w(3) != 0 && w(4) != 0, w(5) != 0};
    case 'X':
        return msg::ServerLock{w(1) != 0};
    case 'Z':
        return msg::PlayerLeft{w(1)};
    case 'k':
        return msg::KickedBy{w(1), w(2)};
    case 'o':
        return msg::Outdated{};
    default:
        return std::nullopt;
    }
}

std::optional<ServerMessage> DecodeServerBlock(const TextBlock& block) {
    const int kind = block.kind;
    // The tests go upwards and rely on the ones before: kinds 0 to 4 end here, so the next test
    // needs no lower bound to mean 5 to 8.
    if (kind <= kKindServerLine)
        return msg::ChatLine{kind, Name(block), Text(block)};
    if (kind < kKindRename + 4)
        return msg::Rename{kind - kKindRename, Name(block), Text(block)};
    if (kind == kKindPlayerList)
        return msg::PlayerList{SeatedPieces<msg::PlayerList::Entry>(block)};
    if (kind >= kKindEntered && kind < kKindEntered + 4)
        return msg::PlayerEntered{kind - kKindEntered, Text(block)};
    if (kind == kKindAddresses)
        return msg::ClientAddresses{SeatedPieces<msg::ClientAddresses::Entry>(block)};
    // Kinds in the gaps, such as 9 or 24, and those above 30 give nothing.
    return std::nullopt;
}

// Only the letter is checked here. Colours, dice, fields and seats come through as sent, from 0 to
// 65535, and the receiver of the message has to check their ranges.
std::optional<ClientMessage> DecodeClientHeader(const PacketHeader& h) {
    const auto w = [&h](int n) { return static_cast<int>(h.word[static_cast<std::size_t>(n - 1)]); };
    switch (h.type) {
    case 'D':
        return msg::Dice{w(1), w(2), w(3)};
    case 'G':
        return msg::ShoutRequest{w(1)};
    case 'P':
        return msg::Pieces{w(1), {w(2), w(3), w(4), w(5)}};
    case 'T':
        // Any word but 1 means that the game goes on, not just the 2 our own client sends.
        return msg::TurnOver{w(1) == kTurnOverFinished};
    case 'k':
        return msg::KickRequest{w(1)};
    case 'w':
        return msg::AddressesRequest{};
    default:
        return std::nullopt;
    }
}

// Any kind but the join answer and the rename request is a chat line.
std::optional<ClientMessage> DecodeClientBlock(const TextBlock& block) {
    // The text is handed on unconverted because it is the token; running it through Cp1252ToUtf8()
    // could change its bytes. Only the name is converted.
    if (block.kind == kKindEntered)
        return msg::JoinAnswer{Name(block), block.text};
    if (block.kind == kKindRename)
        return msg::RenameRequest{Name(block), block.text};
    return msg::Say{Text(block)};
}

char Letter(const ClientMessage& message) {
    // Encodes the whole message to read its first byte, so chat lines, join answers and renames
    // all give the block letter.
    return static_cast<char>(Encode(message).bytes.front());
}

} // namespace tavo::net
