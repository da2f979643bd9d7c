// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wire format of network play: the two records, every packet type, reassembly, the info answer
// and the Windows-1252 text of the wire. Standard C++ only; see protocol.md beside this file.
#pragma once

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
// The one type letter the records know of: a block follows its header.
inline constexpr char kBlockLetter = 'M';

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

// One packet as it goes on the wire: 12 bytes, or 12 + 231 for wire type 'M'.
struct WirePacket {
    std::vector<std::uint8_t> bytes;
    bool HasBlock() const { return bytes.size() == kHeaderSize + kBlockSize; }
};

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
