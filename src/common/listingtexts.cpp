// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's lines of an open server.
#include "common/listingstatus.h"

namespace tavo {

namespace {

// The blanks are part of the texts.
const char* KindText(ListingStatus::Kind kind) {
    switch (kind) {
    case ListingStatus::Kind::Unknown:
        return "   [Unknown]:    ";
    case ListingStatus::Kind::Local:
        return "   [Lokal]:     ";
    case ListingStatus::Kind::Internet:
        return "   [Internet]: ";
    case ListingStatus::Kind::Router:
        return "   [Router]:   ";
    }
    return "";
}

} // namespace

std::vector<std::string> ListingLines(const ListingStatus& status) {
    if (status.mode == ListingStatus::Mode::Opening)
        return {"Server geöffnet - TCP/IP:  Bitte warten..."};
    std::vector<std::string> lines{status.mode == ListingStatus::Mode::Public
                                       ? "STATUS: SERVER -> MODUS: [öffentlich]"
                                       : "STATUS: SERVER -> MODUS: [privat]",
                                   " "};
    for (std::size_t k = 0; k < status.addresses.size(); ++k)
        lines.push_back(" -> IP#" + std::to_string(k + 1) + KindText(status.addresses[k].kind) +
                        status.addresses[k].address);
    return lines;
}

} // namespace tavo
