// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web service's requests and how their answers are read.
#include "online/endpoints.h"

#include "game/gamestate.h"
#include "net/wire.h"
#include "online/servicecontract.h"

#include <chrono>
#include <random>

namespace tavo::online {

namespace {

// Turns the web service's wire text into values and back, with no networking of its own. A query
// goes through BuildRequest, which converts and escapes each value. A raw answer goes to the
// matching Read function, which compares its beginning with fixed markers. List and points
// requests also carry a number from MakeCheckValue, normally seeded by TimeSeed. Nothing is kept
// between calls, so the functions can be used in any order.
bool Unreserved(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.' ||
           ch == '-' || ch == '_' || ch == '~';
}

std::string PercentEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index before kHex. As
        // unsigned, 0xE4 is written as "%E4".
        const auto ch = static_cast<unsigned char>(c);
        if (Unreserved(ch)) {
            out += c;
        } else {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        }
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string BuildRequest(std::string_view script, const Query& query) {
    std::string url(script);
    char separator = '?';
    for (const auto& [key, value] : query) {
        url += separator;
        // The key is appended unescaped, so callers must pass keys that are already valid in a
        // URL.
        url += key + "=" + PercentEncode(net::Utf8ToCp1252(value));
        separator = '&';
    }
    return url;
}

unsigned TimeSeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const auto secondsSinceEpoch = ms / 1000;
    // At 12:34:56.789 this gives 56 * 789 + 34 = 44218. The result stays between 0 and 59000, so
    // it fits unsigned.
    return static_cast<unsigned>((secondsSinceEpoch % 60) * (ms % 1000) + (secondsSinceEpoch / 60) % 60);
}

std::uint32_t MakeCheckValue(std::string_view publicAddress, unsigned seed) {
    std::minstd_rand0 generator(seed);
    const std::uint32_t drawn = static_cast<std::uint32_t>(generator());
    std::uint32_t value =
        (drawn % service::kCheckRangeSize + service::kCheckRangeStart) * service::kCheckMultiplier;
    // Plus the second group of the dotted address, when there is one.
    const std::size_t dot = publicAddress.find('.');
    if (dot != std::string_view::npos) {
        std::uint32_t group = 0;
        for (std::size_t i = dot + 1;
             i < publicAddress.size() && publicAddress[i] >= '0' && publicAddress[i] <= '9'; ++i)
            group = group * 10 + static_cast<std::uint32_t>(publicAddress[i] - '0');
        value += group;
    }
    return value;
}

std::optional<std::string> ReadLogin(std::string_view answer) {
    if (!StartsWith(answer, service::kLoginMarker))
        return std::nullopt;
    // The matched marker guarantees that the offset lies within the answer, so substr cannot
    // throw; it stops early if fewer characters follow.
    return std::string(answer.substr(service::kLoginMarker.size(), service::kTokenLength));
}

ClientCheck ReadClientCheck(std::string_view answer) {
    ClientCheck check;
    check.valid = StartsWith(answer, service::kTokenMarker);
    // The valid test must come first: substr throws when its start lies beyond the end of a short
    // answer.
    check.moderator =
        check.valid && answer.substr(service::kTokenMarker.size(), service::kModeratorMarker.size()) ==
                           service::kModeratorMarker;
    return check;
}

int ReadInsert(std::string_view answer) {
    if (StartsWith(answer, service::kInsertListed))
        return 1;
    if (StartsWith(answer, service::kInsertUnreachable))
        return 2;
    return 0;
}

std::vector<ListedServer> ReadServerList(std::string_view answer) {
    std::vector<ListedServer> servers;
    if (StartsWith(answer, service::kShowEmpty))
        return servers;
    std::size_t start = 0;
    for (std::size_t end = answer.find('_'); end != std::string_view::npos;
         start = end + 1, end = answer.find('_', start)) {
        const std::string_view entry = answer.substr(start, end - start);
        // The first dash separates the two parts, so a dash in the name would move the rest of the
        // name into the address.
        const std::size_t dash = entry.find('-');
        if (dash == std::string_view::npos)
            continue;
        servers.push_back({std::string(entry.substr(0, dash)), std::string(entry.substr(dash + 1))});
    }
    return servers;
}

std::array<bool, 4> ReadGuestbookFlags(std::string_view answer) {
    // All flags start false, so a short or empty answer leaves the remaining ones unset: "01" sets
    // only the second.
    std::array<bool, 4> flags{};
    for (std::size_t i = 0; i < flags.size() && i < answer.size(); ++i)
        flags[i] = answer[i] == '1';
    return flags;
}

VersionAnswer ReadVersion(std::string_view answer) {
    VersionAnswer version;
    version.reachable = !answer.empty() && answer.front() == 'T';
    if (!version.reachable)
        return version;
    version.newer = answer.substr(0, service::kVersionToken.size()) != service::kVersionToken;
    // The last five characters are cut from the display text: "TAVO099 #0002" becomes "TAVO099 ".
    // An answer of five characters or fewer gives an empty text.
    if (version.newer)
        version.version = std::string(answer.substr(0, answer.size() > 5 ? answer.size() - 5 : 0));
    return version;
}

bool AnonymousForPoints(std::string_view name) {
    for (int c = 0; c < 4; ++c)
        if (name.find(kDefaultPlayerName[static_cast<std::size_t>(c)]) != std::string_view::npos)
            return true;
    return false;
}

bool AnonymousForGuestbook(std::string_view name) {
    for (int c = 0; c < 4; ++c)
        if (name == kDefaultPlayerName[static_cast<std::size_t>(c)])
            return true;
    return false;
}

} // namespace tavo::online
