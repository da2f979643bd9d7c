// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The service's logging category and the optional log file. Never log a password or a token.
#pragma once

#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tavo::webservice {

Q_DECLARE_LOGGING_CATEGORY(lcService)

// Sends all log output to `file` (appending) instead of standard error; false when it cannot be opened.
bool LogToFile(const QString& file);
// An informational line of lcService in UTF-8, as qCInfo writes it; into the log file without Qt's
// formatting, for the line of every request.
void LogInfo(const QByteArray& text);
// Opens the log file anew under its name, after logrotate moved it; false when it cannot.
bool ReopenLog();

// Outcomes of one kind, by reason: the first after a quiet minute is logged at once, the rest are
// counted and logged together a minute later, so that a flood costs a line a minute.
class CLogTally : public QObject {
public:
    explicit CLogTally(QString what, int periodMs = 60000, QObject* parent = nullptr);
    ~CLogTally() override;
    // `detail` is logged with the first one only (an address, say); `reason` is what is counted.
    void Add(const QString& reason, const QString& detail = {});
    // Logs what was counted and not yet logged.
    void Flush();

private:
    QString m_what;
    QMap<QString, int> m_counts;
    QTimer m_timer;
};

} // namespace tavo::webservice
