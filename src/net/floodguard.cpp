// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Token buckets per seat for chat lines, shouts and renames.
#include "net/floodguard.h"

#include <algorithm>

namespace tavo::net {

// The bucket starts full, and a burst below 1 is raised to 1. m_tokens is set from m_burst, so
// m_burst must stay declared before it.
CRateLimit::CRateLimit(int burst, std::int64_t intervalMs)
    : m_burst(std::max(burst, 1)), m_intervalMs(intervalMs), m_tokens(m_burst) {}

bool CRateLimit::Take(std::int64_t nowMs) {
    if (m_intervalMs <= 0)
        return true;
    // On the first call, or if the clock went back, only the reference time is set.
    if (m_lastRefillMs < 0 || nowMs < m_lastRefillMs) {
        m_lastRefillMs = nowMs;
    } else {
        // With 100 ms per token, 250 ms gain 2; the reference moves 200 ms and the other 50 still
        // count.
        const std::int64_t gained = (nowMs - m_lastRefillMs) / m_intervalMs;
        if (gained > 0) {
            m_tokens = static_cast<int>(std::min<std::int64_t>(m_burst, m_tokens + gained));
            // Partial intervals count on toward the next token, but not past a full bucket.
            m_lastRefillMs = m_tokens == m_burst ? nowMs : m_lastRefillMs + gained * m_intervalMs;
        }
    }
    if (m_tokens == 0)
        return false;
    --m_tokens;
    return true;
}

CFloodGuard::CFloodGuard(const FloodLimits& limits)
    : m_chat(limits.chatBurst, limits.chatIntervalMs), m_shout(1, limits.shoutIntervalMs),
      m_shoutFlood(limits.shoutFloodBurst, limits.shoutFloodIntervalMs), m_rename(1, limits.renameIntervalMs),
      m_patience(limits.patience, limits.forgiveIntervalMs) {}

FloodVerdict CFloodGuard::Admit(Kind kind, std::int64_t nowMs) {
    // Every shout draws here, even one accepted below, so this bucket measures the full rate.
    const bool keyboardPace = kind == Kind::Shout && m_shoutFlood.Take(nowMs);
    CRateLimit& limit = kind == Kind::Chat ? m_chat : kind == Kind::Shout ? m_shout : m_rename;
    if (limit.Take(nowMs))
        return FloodVerdict::Accept;
    if (keyboardPace)
        return FloodVerdict::Drop;
    // Refusals use up patience; the kick comes when none is left.
    return m_patience.Take(nowMs) ? FloodVerdict::Drop : FloodVerdict::Kick;
}

} // namespace tavo::net
