// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web service's requests and how their answers are read; standard C++ only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavo::online {

using Query = std::vector<std::pair<std::string, std::string>>;

// "script?key=value&...", every value percent-encoded from its Windows-1252 bytes; letters, digits
// and ".-_~" stay as they are. Keys and values are UTF-8.
std::string BuildRequest(std::string_view script, const Query& query);

// The check value of list and points requests for the address, from a time-based seed.
std::uint32_t MakeCheckValue(std::string_view publicAddress, unsigned seed);
// The seed of the check value: second * millisecond + minute of the current UTC time.
unsigned TimeSeed();

// authuser.php: the token when the answer begins with the login marker.
std::optional<std::string> ReadLogin(std::string_view answer);

struct ClientCheck {
    bool valid = false;
    bool moderator = false;
};
// authclient.php.
ClientCheck ReadClientCheck(std::string_view answer);

// tavo_server.php?action=insert: 1 listed, 2 not reachable from the internet, 0 failed.
int ReadInsert(std::string_view answer);

struct ListedServer {
    std::string name;
    std::string address;
};
// tavo_server.php?action=show: the entries "name-address_"; none when it begins with "3".
std::vector<ListedServer> ReadServerList(std::string_view answer);

// tavo_gbcheck.php: which of red, blue, yellow, green have a new guestbook entry.
std::array<bool, 4> ReadGuestbookFlags(std::string_view answer);

struct VersionAnswer {
    bool reachable = false;
    bool newer = false;
    std::string version; // display text of the newer version
};
// version.php.
VersionAnswer ReadVersion(std::string_view answer);

// Points are for registered names: a name containing a default name anywhere earns none.
bool AnonymousForPoints(std::string_view name);
// The guestbook is for registered names: a default name itself has none.
bool AnonymousForGuestbook(std::string_view name);

} // namespace tavo::online
