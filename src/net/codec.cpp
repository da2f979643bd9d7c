// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 on the wire, UTF-8 inside: the full code page in both directions.
#include "net/wire.h"

#include <algorithm>
#include <optional>

namespace tavo::net {

namespace {

// Code points of the bytes 0x80..0x9F. The five bytes the code page leaves undefined stand for the C1
// control of the same number, so that every byte survives a round trip through UTF-8.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kReplacement = '?';

char32_t CodePointOf(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

std::optional<std::uint8_t> ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<std::uint8_t>(cp);
    const auto it = std::find(kHighControls.begin(), kHighControls.end(), cp);
    if (it == kHighControls.end())
        return std::nullopt;
    return static_cast<std::uint8_t>(0x80 + (it - kHighControls.begin()));
}

// Every code point of the code page lies below U+10000.
void AppendUtf8(std::string& out, char32_t cp) {
    const auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

struct Decoded {
    char32_t cp;
    std::size_t length;
};

// The lead byte of a multi-byte sequence: its marker bits, the length and the least code point it may carry.
struct LeadForm {
    std::uint8_t mask;
    std::uint8_t marker;
    std::size_t length;
    char32_t least;
};
constexpr std::array<LeadForm, 3> kLeadForms{
    {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}}};

// One UTF-8 sequence at the front of `in`; nullopt for a malformed one (overlong, surrogate, cut short).
std::optional<Decoded> DecodeUtf8(std::string_view in) {
    const auto lead = static_cast<std::uint8_t>(in[0]);
    if (lead < 0x80)
        return Decoded{lead, 1};
    const auto form = std::find_if(kLeadForms.begin(), kLeadForms.end(),
                                   [lead](const LeadForm& f) { return (lead & f.mask) == f.marker; });
    if (form == kLeadForms.end())
        return std::nullopt;
    const std::size_t length = form->length;
    char32_t cp = lead & static_cast<std::uint8_t>(~form->mask);
    if (in.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(in[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < form->least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    return Decoded{cp, length};
}

} // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto decoded = DecodeUtf8(utf8);
        // A malformed byte counts as one character without a Windows-1252 byte.
        const std::size_t used = decoded ? decoded->length : 1;
        const auto byte = decoded ? ByteOf(decoded->cp) : std::nullopt;
        out.push_back(byte ? static_cast<char>(*byte) : kReplacement);
        utf8.remove_prefix(used);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() * 2);
    for (const char ch : cp1252)
        AppendUtf8(out, CodePointOf(static_cast<std::uint8_t>(ch)));
    return out;
}

std::string WithoutControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(utf8[i]);
        const bool c1 =
            byte == 0xC2 && i + 1 < utf8.size() && (static_cast<std::uint8_t>(utf8[i + 1]) & 0xE0) == 0x80;
        if (byte < 0x20 || byte == 0x7F || c1) {
            out.push_back(' ');
            i += c1 ? 1 : 0;
        } else {
            out.push_back(utf8[i]);
        }
    }
    return out;
}

} // namespace tavo::net
