// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The log of tavo-server: one line per event on standard output, each with its time in UTC.
#pragma once

#include <QString>

#include <cstdio>
#include <functional>

namespace tavo::server {

class CServerLog {
public:
    explicit CServerLog(std::FILE* out = stdout) : m_out(out) {}
    // Control characters become blanks, so a peer's text cannot forge or break lines.
    void Line(const QString& text);
    // While set, every line goes there too (the answer to a command of the control socket).
    void SetTap(std::function<void(const QString& line)> tap) { m_tap = std::move(tap); }

private:
    std::FILE* m_out;
    std::function<void(const QString&)> m_tap;
};

// The exit status of a --control command that reached no server.
inline constexpr int kControlFailed = 2;

// The one line on standard error of a start that cannot go on.
void BadStartLine(const QString& text);

// Qt's messages, the network layer's notes among them, reach standard error at most a few a second, as
// the log's refusals do: a peer that floods the server cannot flood it.
void LimitMessagesOnStandardError();

} // namespace tavo::server
