// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Unanswered seat offers counted per address.
#include "net/squatguard.h"

namespace tavo::net {

namespace {

// So many addresses at most are remembered; the oldest go first.
constexpr std::size_t kMostRecords = 1024;

} // namespace

bool CSquatGuard::Refused(const std::string& address, std::int64_t nowMs) {
    const auto found = m_records.find(address);
    return found != m_records.end() && nowMs < found->second.refusedUntil;
}

void CSquatGuard::TimedOut(const std::string& address, std::int64_t nowMs) {
    Forget(nowMs);
    Record& record = m_records[address];
    record.timeouts.push_back(nowMs);
    while (!record.timeouts.empty() && record.timeouts.front() <= nowMs - m_limits.windowMs)
        record.timeouts.pop_front();
    if (static_cast<int>(record.timeouts.size()) >= m_limits.timeouts) {
        record.refusedUntil = nowMs + m_limits.refuseMs;
        record.timeouts.clear();
    }
}

void CSquatGuard::Refuse(const std::string& address, std::int64_t nowMs) {
    Forget(nowMs);
    m_records[address].refusedUntil = nowMs + m_limits.refuseMs;
}

void CSquatGuard::Forget(std::int64_t nowMs) {
    for (auto it = m_records.begin(); it != m_records.end();) {
        const Record& record = it->second;
        const bool stale = nowMs >= record.refusedUntil &&
                           (record.timeouts.empty() || record.timeouts.back() <= nowMs - m_limits.windowMs);
        it = stale ? m_records.erase(it) : std::next(it);
    }
    while (m_records.size() >= kMostRecords) {
        auto oldest = m_records.begin();
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            if (it->second.refusedUntil < oldest->second.refusedUntil)
                oldest = it;
        m_records.erase(oldest);
    }
}

} // namespace tavo::net
