// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses refused for a while: those whose connections take seat offers and never answer them,
// and those kicked for flooding.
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
};

// Times are milliseconds of one steady clock, passed in by the caller.
class CSquatGuard {
public:
    explicit CSquatGuard(const SquatLimits& limits = {}) : m_limits(limits) {}
    bool Refused(const std::string& address, std::int64_t nowMs);
    // An offer to the address ran out without a join answer.
    void TimedOut(const std::string& address, std::int64_t nowMs);
    // Refuses the address from now on for the refusal time.
    void Refuse(const std::string& address, std::int64_t nowMs);

private:
    struct Record {
        std::deque<std::int64_t> timeouts;
        std::int64_t refusedUntil = -1;
    };
    void Forget(std::int64_t nowMs);

    SquatLimits m_limits;
    std::map<std::string, Record> m_records;
};

} // namespace tavo::net
