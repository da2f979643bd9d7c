// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wire format of network play: the two records, every packet type, reassembly, the info answer
// and the Windows-1252 text of the wire. Standard C++ only; see protocol.md beside this file.
#pragma once

#include "game/cells.h"
#include "game/gamestate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::net {

inline constexpr std::uint16_t kGamePort = 51286;
inline constexpr std::uint16_t kInfoPort = 50774;

inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kBlockSize = 231;
inline constexpr std::size_t kTextField = 210; // text with its NUL
inline constexpr std::size_t kNameField = 20;  // name with its NUL, or seat bytes
inline constexpr std::size_t kInfoAnswerSize = 100;

// 12 bytes: type letter, a reserved 0, five little-endian 16-bit words.
struct PacketHeader {
    char type = 0;
    std::array<std::uint16_t, 5> word{}; // word[0] is word1
    friend bool operator==(const PacketHeader&, const PacketHeader&) = default;
};

// 231 bytes behind a header of type 'M'. Texts are Windows-1252 bytes as on the wire.
struct TextBlock {
    std::string text; // up to its NUL, at most 209 bytes
    std::uint8_t kind = 0;
    std::array<std::uint8_t, kNameField> name{}; // raw: a NUL-terminated name, or seat bytes (kinds 10, 30)
    // The name field read up to its NUL or its width.
    std::string Name() const;
    void SetName(std::string_view name1252); // cut to 19 bytes
    friend bool operator==(const TextBlock&, const TextBlock&) = default;
};

std::array<std::uint8_t, kHeaderSize> EncodeHeader(const PacketHeader& header);
PacketHeader DecodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes);
// Text cut to 209 bytes; every byte behind a text's NUL is 0.
std::array<std::uint8_t, kBlockSize> EncodeBlock(const TextBlock& block);
// Fields are read only up to their width, NUL or not.
TextBlock DecodeBlock(std::span<const std::uint8_t, kBlockSize> bytes);

// Windows-1252 on the wire, UTF-8 inside. Characters without a Windows-1252 byte become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view cp1252);
// Received text with every control character (C0, DEL, C1) replaced by a blank. `utf8` is UTF-8.
std::string WithoutControls(std::string_view utf8);

// What the server's builder reads besides the game: the seat table and the locks.
struct ServerView {
    const CCellStore& cells;
    const GameState& state;
    std::array<bool, 3> seatUsed{};
    std::array<std::string, 3> seatAddress{}; // UTF-8: dotted address, " - " and host name
    bool lockedForAll = false;
    bool lockedForAnonymous = false;
    std::string homePage; // for the version notice
};

// One packet as it goes on the wire: 12 bytes, or 12 + 231 for wire type 'M'.
struct WirePacket {
    std::vector<std::uint8_t> bytes;
    bool HasBlock() const { return bytes.size() == kHeaderSize + kBlockSize; }
};

// SendToClients' builder: the letters of the server table ('B', 'N', 'Y', 'o', 'w' travel as 'M').
// `text` is UTF-8. `shout` goes into word1 of a 'G'. An unknown letter builds nothing (empty bytes).
WirePacket BuildServerPacket(const ServerView& view, int dest, int value, char type, std::string_view text,
                             int extra, int shout = 0);
// The seats, in the order 0, 1, 2, that SendToClients writes the packet to: `dest` 0..2 alone if in
// use; 3 every seat in use but `extra`, with the TurnChange and KickedBy rules.
std::vector<int> Recipients(const ServerView& view, int dest, char type, int value, int extra);

// SendToServer's builder: the letters of the client table ('J' and 'N' travel as 'M'; 'M' is kind 0).
// `text` is UTF-8; `token` the authentication token (empty when not logged in).
WirePacket BuildClientPacket(const CCellStore& cells, const GameState& state, int value, char type,
                             std::string_view text, std::string_view token, int shout = 0);

// The 100-byte answer of the info port: host name, "  " + name per seat in use, then "@" when
// locked for all or "#" when locked for anonymous players; NUL-terminated, cut to fit.
std::array<std::uint8_t, kInfoAnswerSize> BuildInfoAnswer(const GameState& state,
                                                          const std::array<bool, 3>& seatUsed,
                                                          bool lockedForAll, bool lockedForAnonymous);

// Collects records from a byte stream, per connection: headers of 12 bytes, and after an 'M'
// header the 231-byte block. Holds at most one incomplete record.
class CReassembler {
public:
    using HeaderHandler = std::function<void(const PacketHeader&)>;
    using BlockHandler = std::function<void(const TextBlock&)>;

    // Hands every complete record to its handler in stream order; 'M' headers are not handed on.
    // A handler may call Reset() (its connection closed): the rest of that call's bytes is dropped.
    void Feed(std::span<const std::uint8_t> bytes, const HeaderHandler& onHeader,
              const BlockHandler& onBlock);
    void Reset();
    bool InBlock() const { return m_inBlock; }

private:
    bool m_inBlock = false;
    std::array<std::uint8_t, kBlockSize> m_buffer{};
    std::size_t m_filled = 0;
    // Counts Reset() calls, so Feed sees a handler that closed the connection.
    std::uint64_t m_resets = 0;
};

// Checks of values from the wire.
bool IsColour(int c);
bool IsSeat(int s);
// A field number colour c's piece cell can hold: 0, 1..40, its goal fields, its finished marker.
bool IsPieceValue(int c, int value);
// Every character a letter A..Z, a..z or a digit: the one character rule of nicknames. UTF-8.
bool HasOnlyNicknameCharacters(std::string_view name);
// A nickname: 2 to 19 such characters.
bool IsValidNickname(std::string_view name);

} // namespace tavo::net
