// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes, cut where the fuzzer chooses, through reassembly, the records and the codec.
//
// Input: chunks, each a control byte and up to 127 bytes of stream. The low seven bits of the control byte
// give the chunk's length; its high bit makes the first handler of that chunk's Feed call Reset().
#include "net/messages.h"
#include "net/statemessages.h"
#include "net/wire.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

namespace {

using namespace tavo;
using namespace tavo::net;

using Record = std::variant<PacketHeader, TextBlock>;

// Works in every build, unlike assert, and abort() is what libFuzzer takes for a crash, so the
// input that broke the rule is kept.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Takes the same bytes once as UTF-8 and once as Windows-1252. Reading them as UTF-8 may lose
// something, so only the result has to survive a further round trip; read as Windows-1252 they
// must come back byte for byte, even those the code page leaves undefined, such as 0x81.
void CheckCodec(std::string_view bytes) {
    const std::string asCp1252 = Utf8ToCp1252(bytes);
    Require(asCp1252.size() <= bytes.size(), "a UTF-8 sequence yields at most one byte");
    Require(Utf8ToCp1252(Cp1252ToUtf8(bytes)) == bytes, "every Windows-1252 text survives UTF-8");
    Require(Utf8ToCp1252(Cp1252ToUtf8(asCp1252)) == asCp1252, "encoded text survives UTF-8");
}

// Runs on each header the reassembler hands on. The stream does not say which side sent it, so
// both decoders try it; a letter that a decoder does not know is no failure.
void CheckHeader(const PacketHeader& header) {
    Require(header.type != 'M', "an 'M' header is not handed on");
    // A header either side reads is written back the same way.
    if (const auto message = DecodeClientHeader(header))
        Require(Encode(*message).bytes.front() == static_cast<std::uint8_t>(header.type),
                "client letter kept");
    if (const auto message = DecodeServerHeader(header))
        Require(Encode(*message).bytes.front() == static_cast<std::uint8_t>(header.type),
                "server letter kept");
    Require(DecodeHeader(EncodeHeader(header)) == header, "header round trip");
    // Reads as an implication: if a word passes as a piece value, word[0] must be a colour. With
    // no colour in word[0], every word has to be refused, word[0] included.
    for (const auto word : header.word)
        Require(!IsPieceValue(header.word[0], word) || IsColour(header.word[0]),
                "piece values only of a colour");
}

TextBlock Reencoded(const TextBlock& block) {
    return DecodeBlock(EncodeBlock(block));
}

// The client address list built from fuzzed addresses keeps its shape.
void CheckAddresses(const std::string& text1252) {
    // The list uses ';' and '|' as its own marks, and the entries are counted by ';' below, so an
    // address holding either would spoil the count.
    std::string plain = text1252;
    for (char& ch : plain)
        if (ch == ';' || ch == '|')
            ch = ',';
    SeatTable seats{{true, true, true}, {}};
    // Ten bytes are split 3, 3 and 4: the last seat takes the remainder. The cut is made before
    // the conversion to UTF-8, so it cannot split a sequence.
    const std::size_t third = plain.size() / 3;
    for (std::size_t s = 0; s < 3; ++s)
        seats.address[s] = Cp1252ToUtf8(plain.substr(s * third, s == 2 ? std::string::npos : third));
    const WirePacket packet = Encode(AddressesFor(seats, 3));
    Require(packet.HasBlock(), "the address list travels in a block");
    const TextBlock list =
        DecodeBlock(std::span<const std::uint8_t, kBlockSize>(packet.bytes.data() + kHeaderSize, kBlockSize));
    // A text as long as the field would leave no room for the NUL. The test for empty must come
    // before back(), which is undefined on an empty string.
    Require(list.text.size() < kTextField && !list.text.empty() && list.text.back() == '|',
            "the list keeps its NUL and its closing '|'");
    std::size_t entries = 0;
    for (const char ch : list.text)
        entries += ch == ';';
    // Two entries give the bytes 0, 1, 0, 0 and so on. Seat 0 looks like the padding, so only the
    // number of entries tells them apart; an entry dropped from the text must lose its seat byte
    // too.
    for (std::size_t i = 0; i < kNameField; ++i)
        Require(list.name[i] == (i < entries ? static_cast<std::uint8_t>(i) : 0),
                "one seat byte per entry kept");
}

void CheckBlock(const TextBlock& block) {
    // A block off the wire may fill its field without a NUL, hence <= here, while the encoder has
    // to stay one byte below.
    Require(block.text.size() <= kTextField, "text within its field");
    Require(block.Name().size() <= kNameField, "name within its field");
    Require(block.text.find('\0') == std::string::npos, "text ends at its NUL");
    const TextBlock again = Reencoded(block);
    Require(again.text == block.text.substr(0, kTextField - 1), "the encoder keeps 209 bytes and the NUL");
    Require(again.kind == block.kind && again.name == block.name, "kind and name field round trip");
    // Only the first encoding may shorten the text; what it leaves has to pass through unchanged.
    Require(Reencoded(again) == again, "a re-encoded block is stable");
    CheckCodec(block.text);
    CheckCodec(block.Name());
    const std::string nick = Cp1252ToUtf8(block.Name());
    // The length counts UTF-8 bytes: a single Windows-1252 'é' becomes two and meets the lower
    // limit.
    Require(!IsValidNickname(nick) || (nick.size() >= 2 && nick.size() <= kMaxPlayerName), "nickname length");

    // A line of any bytes sent through the client's encoder arrives as it went, cut to the field.
    const WirePacket line = Encode(ClientMessage{msg::Say{Cp1252ToUtf8(block.text)}});
    Require(line.HasBlock(), "a chat line travels in a block");
    const TextBlock sent =
        DecodeBlock(std::span<const std::uint8_t, kBlockSize>(line.bytes.data() + kHeaderSize, kBlockSize));
    // Compared with the re-encoded text and not with block.text, as both encoders cut a full field
    // to 209 bytes.
    Require(sent.text == again.text && sent.kind == 0 && sent.Name().empty(),
            "chat line through the encoder");
    // Whatever a server's block says, the client reads it without harm, and a client's block too.
    if (const auto message = DecodeServerBlock(block))
        Require(Encode(*message).HasBlock(), "a block message travels in a block");
    // Stricter than for a server's block just above, which may decode to nothing.
    Require(DecodeClientBlock(block).has_value(), "every block of a client means something");
    CheckAddresses(block.text);
}

struct Chunk {
    // A view into the fuzzer's buffer, valid only during the current call.
    std::span<const std::uint8_t> bytes;
    bool resetOnFirst;
};

// A control byte of 0x85 gives five bytes and a reset; with three bytes left the chunk is cut to
// three. 0x00 gives an empty chunk, so Feed also meets empty input. Each round uses up at least
// the control byte, so the loop ends.
std::vector<Chunk> Chunks(const std::uint8_t* data, std::size_t size) {
    std::vector<Chunk> chunks;
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t control = data[pos++];
        const std::size_t length = std::min<std::size_t>(control & 0x7F, size - pos);
        chunks.push_back({{data + pos, length}, (control & 0x80) != 0});
        pos += length;
    }
    return chunks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The whole input goes through the codec as well, with the NULs and the lengths that a block's
    // text cannot have.
    CheckCodec(std::string_view(reinterpret_cast<const char*>(data), size));

    CReassembler reassembler;
    std::vector<Record> records;
    std::vector<std::uint8_t> stream;
    bool anyReset = false;
    for (const Chunk& chunk : Chunks(data, size)) {
        bool first = true;
        // Stores the record before the reset, so that the checks after Feed count it. Reset() runs
        // here while Feed is still on the stack, which is the case under test.
        const auto handOn = [&](Record record) {
            records.push_back(std::move(record));
            if (chunk.resetOnFirst && first)
                reassembler.Reset();
            first = false;
        };
        const std::size_t before = records.size();
        reassembler.Feed(
            chunk.bytes,
            [&](const PacketHeader& h) {
                CheckHeader(h);
                handOn(h);
            },
            [&](const TextBlock& b) {
                CheckBlock(b);
                handOn(b);
            });
        if (chunk.resetOnFirst)
            Require(records.size() - before <= 1, "nothing is handed on after a Reset() in a handler");
        // The flag alone is not enough: if the chunk completed no record, no handler ran and
        // nothing was reset, so the comparison below still holds.
        anyReset = anyReset || (chunk.resetOnFirst && records.size() > before);
        // Gathers the payload without the control bytes, just as the reassembler received it.
        stream.insert(stream.end(), chunk.bytes.begin(), chunk.bytes.end());
    }

    // Where the stream was cut must not matter.
    if (!anyReset) {
        // After a reset the chunked run has dropped bytes that a single Feed would still use, so
        // the two can be compared only when none took place.
        CReassembler whole;
        std::vector<Record> once;
        whole.Feed(
            stream, [&](const PacketHeader& h) { once.emplace_back(h); },
            [&](const TextBlock& b) { once.emplace_back(b); });
        Require(once == records, "the same records however the stream is cut");
        // Equal records do not show a block left unfinished at the end of the stream; this does.
        Require(whole.InBlock() == reassembler.InBlock(), "the same state however the stream is cut");
    }
    return 0;
}
