// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the log lines, and Qt's messages within a limit.
#include "server/serverlog.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <mutex>

namespace tavo::server {

namespace {

// Writes the log, start errors and Qt's messages, flushing the stream after each write.
// CServerLog::Line cleans a text, puts the UTC time before it, writes it and then hands it to the
// tap if one is set. LimitMessagesOnStandardError installs LimitedMessage, which counts messages
// per second in globals guarded by g_messageMutex, as Qt may call a handler from several threads.
constexpr int kMessagesPerSecond = 5;

std::mutex g_messageMutex;
// No second of the clock is -1, so the first message starts a fresh count.
std::int64_t g_messageSecond = -1;
int g_messagesThisSecond = 0;

void WriteStandardError(const QByteArray& text) {
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}

void LimitedMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::lock_guard lock(g_messageMutex);
    // A fatal message skips the limit, since the program ends after it and its reason would be
    // lost.
    if (type != QtFatalMsg) {
        const auto second = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        if (second != g_messageSecond) {
            g_messageSecond = second;
            g_messagesThisSecond = 0;
        }
        if (++g_messagesThisSecond > kMessagesPerSecond) {
            // Of 20 messages in one second, five are written, the sixth is replaced by this notice
            // and the other 14 are dropped.
            if (g_messagesThisSecond == kMessagesPerSecond + 1)
                WriteStandardError("tavo-server: more messages this second are not shown\n");
            return;
        }
    }
    WriteStandardError(qFormatLogMessage(type, context, message).toLocal8Bit() + '\n');
}

} // namespace

void CServerLog::Line(const QString& text) {
    QString clean = text;
    for (QChar& ch : clean)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = QLatin1Char(' ');
    const QByteArray line = (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                             clean + QLatin1Char('\n'))
                                .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), m_out);
    std::fflush(m_out);
    // The tap gets the cleaned text without time or line end.
    if (m_tap)
        m_tap(clean);
}

void BadStartLine(const QString& text) {
    const QByteArray line = ("tavo-server: " + text + '\n').toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void LimitMessagesOnStandardError() {
    qInstallMessageHandler(LimitedMessage);
}

} // namespace tavo::server
