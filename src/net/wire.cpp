// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two wire records, byte by byte, and the checks of values received from the wire.
#include "net/wire.h"

#include "game/board.h"

#include <algorithm>

namespace tavo::net {

namespace {

// Turns the two wire records into bytes and back, and checks numbers and names that come from a
// peer. Each encoder fills a zeroed array of fixed size at the offsets below and its decoder reads
// the same ones, so both must change together. Decoding judges no values; that is left to the
// predicates at the end.
constexpr std::size_t kWordsOffset = 2;
constexpr std::size_t kKindOffset = kTextField;
// The text takes bytes 0 to 209, the kind 210 and the name 211 to 230, 231 in all.
constexpr std::size_t kNameOffset = kTextField + 1;

// The bytes of a field up to its first NUL, or all of them when it has none.
template <std::size_t N> std::string FieldText(std::span<const std::uint8_t, N> field) {
    // A name field without a NUL yields all 20 characters, one more than SetName stores.
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

} // namespace

std::string TextBlock::Name() const {
    return FieldText(std::span<const std::uint8_t, kNameField>(name));
}

void TextBlock::SetName(std::string_view name1252) {
    // Without this, setting "Anna" over "Bernhard" would read back as "Annahard".
    name.fill(0);
    const auto cut = name1252.substr(0, std::min(name1252.find('\0'), kNameField - 1));
    std::copy(cut.begin(), cut.end(), name.begin());
}

std::array<std::uint8_t, kHeaderSize> EncodeHeader(const PacketHeader& header) {
    std::array<std::uint8_t, kHeaderSize> bytes{};
    bytes[0] = static_cast<std::uint8_t>(header.type);
    // Low byte first: a word of 300 becomes 44, 1. Byte 1 of the header stays 0.
    for (std::size_t i = 0; i < header.word.size(); ++i) {
        bytes[kWordsOffset + 2 * i] = static_cast<std::uint8_t>(header.word[i] & 0xFF);
        bytes[kWordsOffset + 2 * i + 1] = static_cast<std::uint8_t>(header.word[i] >> 8);
    }
    return bytes;
}

PacketHeader DecodeHeader(std::span<const std::uint8_t, kHeaderSize> bytes) {
    PacketHeader header;
    header.type = static_cast<char>(bytes[0]);
    for (std::size_t i = 0; i < header.word.size(); ++i)
        header.word[i] =
            static_cast<std::uint16_t>(bytes[kWordsOffset + 2 * i] | (bytes[kWordsOffset + 2 * i + 1] << 8));
    return header;
}

std::array<std::uint8_t, kBlockSize> EncodeBlock(const TextBlock& block) {
    std::array<std::uint8_t, kBlockSize> bytes{};
    const std::string_view text = block.text;
    // Stopping at 209 bytes leaves the last byte of the field as its NUL.
    const auto cut = text.substr(0, std::min(text.find('\0'), kTextField - 1));
    std::copy(cut.begin(), cut.end(), bytes.begin());
    bytes[kKindOffset] = block.kind;
    // Copied at full width, since seat bytes may hold zeros in the middle.
    std::copy(block.name.begin(), block.name.end(), bytes.begin() + kNameOffset);
    return bytes;
}

TextBlock DecodeBlock(std::span<const std::uint8_t, kBlockSize> bytes) {
    TextBlock block;
    block.text = FieldText(bytes.first<kTextField>());
    block.kind = bytes[kKindOffset];
    const auto name = bytes.subspan<kNameOffset, kNameField>();
    std::copy(name.begin(), name.end(), block.name.begin());
    return block;
}

bool IsColour(int c) {
    return c >= 0 && c < kColours;
}

bool IsSeat(int s) {
    return s >= 0 && s < kSeats;
}

bool IsPieceValue(int c, int value) {
    // The goal fields and the marker depend on the colour, so it is checked first.
    if (!IsColour(c))
        return false;
    return value == 0 || IsTrackField(value) || IsGoalField(c, value) || value == FinishedMarker(c);
}

bool HasOnlyNicknameCharacters(std::string_view name) {
    // Bytes of non-ASCII UTF-8 characters fall outside these ranges, whatever the locale. An empty
    // name passes.
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
    });
}

bool IsValidNickname(std::string_view name) {
    // The size counts bytes, which equals characters here because only ASCII gets through.
    return name.size() >= 2 && name.size() <= kMaxPlayerName && HasOnlyNicknameCharacters(name);
}

} // namespace tavo::net
