// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How much one seat may say: chat lines, shouts and renames per time, and when flooding ends in a kick.
#pragma once

#include <cstdint>

namespace tavo::net {

// A token bucket: holds at most `burst` tokens and gains one every `intervalMs`. An interval of 0
// never runs dry. Times are milliseconds of one steady clock, passed in by the caller.
class CRateLimit {
public:
    CRateLimit(int burst, std::int64_t intervalMs);
    // Takes a token; false when there is none.
    bool Take(std::int64_t nowMs);

private:
    int m_burst;
    std::int64_t m_intervalMs;
    int m_tokens;
    std::int64_t m_lastRefillMs = -1;
};

struct FloodLimits {
    int chatBurst = 20;
    std::int64_t chatIntervalMs = 100; // 10 lines a second
    std::int64_t shoutIntervalMs = 2000;
    std::int64_t renameIntervalMs = 5000;
    // A held shout key repeats its shout, so shouts past their limit are dropped without counting
    // toward a kick; only beyond what any keyboard repeats (50 a second) do they count.
    int shoutFloodBurst = 100;
    std::int64_t shoutFloodIntervalMs = 20;
    // Refused packets a seat may send before it is kicked; one more is forgiven every interval.
    int patience = 30;
    std::int64_t forgiveIntervalMs = 1000;
};

enum class FloodVerdict { Accept, Drop, Kick };

// One seat's limits; a new connection of the seat starts with a fresh guard.
class CFloodGuard {
public:
    enum class Kind { Chat, Shout, Rename };

    explicit CFloodGuard(const FloodLimits& limits = {});
    FloodVerdict Admit(Kind kind, std::int64_t nowMs);

private:
    CRateLimit m_chat;
    CRateLimit m_shout;
    CRateLimit m_shoutFlood;
    CRateLimit m_rename;
    CRateLimit m_patience;
};

} // namespace tavo::net
