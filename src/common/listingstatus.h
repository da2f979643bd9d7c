// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an open server tells of itself in the network console: its mode and its own addresses, and
// the console lines that say it.
#pragma once

#include <string>
#include <vector>

namespace tavo {

struct ListingStatus {
    enum class Mode { Opening, Private, Public };
    // How an address is shown: as found (private server, or not yet tried), as tried locally, or
    // listed from the internet or behind a router.
    enum class Kind { Unknown, Local, Internet, Router };
    struct Address {
        Kind kind;
        std::string address; // dotted
    };
    Mode mode = Mode::Opening;
    std::vector<Address> addresses; // in the order of the lookup; the k-th is IP#k
};

// The console's lines for the status, from line 0 on. UTF-8.
std::vector<std::string> ListingLines(const ListingStatus& status);

} // namespace tavo
