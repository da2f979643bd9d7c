// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the log lines.
#include "server/serverlog.h"

#include <QDateTime>

namespace tavo::server {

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
    if (m_tap)
        m_tap(clean);
}

void BadStartLine(const QString& text) {
    const QByteArray line = ("tavo-server: " + text + '\n').toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace tavo::server
