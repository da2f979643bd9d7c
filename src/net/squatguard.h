// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses refused for a while: those whose connections take seat offers and never answer them,
// and those kicked for flooding. Several players may share one address (a family, a school behind
// one router), so a first refusal holds only while nobody of the address is seated; a further
// offer run out or a further flood within the refusal holds it for everybody.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace tavo::net {

struct SquatLimits {
    int timeouts = 2;              // unanswered offers of one address ...
    std::int64_t windowMs = 60000; // ... within this time ...
    std::int64_t refuseMs = 60000; // ... refuse it for this long
    // The time an address has to answer its offer once an offer to it ran out within the window;
    // an honest client answers within a round trip.
    std::int64_t repeatAnswerMs = 1500;
};

// Times are milliseconds of one steady clock, passed in by the caller.
class CSquatGuard {
public:
    enum class Why { None, Squatting, Flooding };

    explicit CSquatGuard(const SquatLimits& limits = {}) : m_limits(limits) {}
    // Why a new connection of the address is refused now, or None; `seated`: a client of the
    // address holds a seat.
    Why Refused(const std::string& address, std::int64_t nowMs, bool seated = false);
    // An offer to the address ran out without a join answer.
    void TimedOut(const std::string& address, std::int64_t nowMs);
    // A client of the address was kicked for flooding: refused from now on for the refusal time.
    void Flooded(const std::string& address, std::int64_t nowMs);
    // How long the address has to answer a seat offer, given the usual time.
    std::int64_t AnswerTimeMs(const std::string& address, std::int64_t nowMs, std::int64_t usualMs) const;

private:
    struct Record {
        std::deque<std::int64_t> timeouts;
        std::int64_t refusedUntil = -1;
        bool forEverybody = false;
        Why why = Why::None;
    };
    void Strike(Record& record, Why why, std::int64_t nowMs);
    void Forget(std::int64_t nowMs);

    SquatLimits m_limits;
    std::map<std::string, Record> m_records;
};

} // namespace tavo::net
