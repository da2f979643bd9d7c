// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Unanswered seat offers counted per address.
#include "net/squatguard.h"

#include <algorithm>

namespace tavo::net {

namespace {

// So many addresses at most are remembered; the oldest go first.
constexpr std::size_t kMostRecords = 1024;

} // namespace

// Expired records may still be in the map, since only TimedOut and Flooded clear them out, so the
// time decides here and not the mere presence of a record.
CSquatGuard::Why CSquatGuard::Refused(const std::string& address, std::int64_t nowMs, bool seated) {
    const auto found = m_records.find(address);
    if (found == m_records.end() || nowMs >= found->second.refusedUntil)
        return Why::None;
    const Record& record = found->second;
    return record.forEverybody || !seated ? record.why : Why::None;
}

// A refusal begins, or, when one holds already, holds for everybody of the address.
void CSquatGuard::Strike(Record& record, Why why, std::int64_t nowMs) {
    // Must be worked out before refusedUntil moves. With refuseMs 60000, a strike at 10000 refuses
    // until 70000; another at 30000 finds that still running, so it holds for everybody until
    // 90000.
    record.forEverybody = nowMs < record.refusedUntil;
    record.refusedUntil = nowMs + m_limits.refuseMs;
    record.why = why;
    // Once the refusal is over the count starts again from nothing.
    record.timeouts.clear();
}

void CSquatGuard::TimedOut(const std::string& address, std::int64_t nowMs) {
    // Comes before the lookup, because it may erase records and would leave the reference
    // dangling.
    Forget(nowMs);
    Record& record = m_records[address];
    // Within a refusal one timeout is enough, and the first reason is kept.
    if (nowMs < record.refusedUntil)
        return Strike(record, record.why, nowMs);
    record.timeouts.push_back(nowMs);
    // With windowMs 60000, timeouts at 0 and 59999 count together; at 60000 the first has dropped
    // out.
    while (!record.timeouts.empty() && record.timeouts.front() <= nowMs - m_limits.windowMs)
        record.timeouts.pop_front();
    if (static_cast<int>(record.timeouts.size()) >= m_limits.timeouts)
        Strike(record, Why::Squatting, nowMs);
}

void CSquatGuard::Flooded(const std::string& address, std::int64_t nowMs) {
    Forget(nowMs);
    Strike(m_records[address], Why::Flooding, nowMs);
}

std::int64_t CSquatGuard::AnswerTimeMs(const std::string& address, std::int64_t nowMs,
                                       std::int64_t usualMs) const {
    const auto found = m_records.find(address);
    if (found == m_records.end())
        return usualMs;
    const Record& record = found->second;
    // Strike empties the timeouts, so a running refusal has to count as a repeat by itself.
    const bool repeat = nowMs < record.refusedUntil ||
                        (!record.timeouts.empty() && record.timeouts.back() > nowMs - m_limits.windowMs);
    return repeat ? std::min(usualMs, m_limits.repeatAnswerMs) : usualMs;
}

void CSquatGuard::Forget(std::int64_t nowMs) {
    for (auto it = m_records.begin(); it != m_records.end();) {
        const Record& record = it->second;
        const bool stale = nowMs >= record.refusedUntil &&
                           (record.timeouts.empty() || record.timeouts.back() <= nowMs - m_limits.windowMs);
        it = stale ? m_records.erase(it) : std::next(it);
    }
    // Stops at one below the limit, leaving room for the record the caller adds next. Addresses
    // never refused hold -1 and go first.
    while (m_records.size() >= kMostRecords) {
        auto oldest = m_records.begin();
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            if (it->second.refusedUntil < oldest->second.refusedUntil)
                oldest = it;
        m_records.erase(oldest);
    }
}

} // namespace tavo::net
