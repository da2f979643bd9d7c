// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The service's logging category and the optional log file. Never log a password or a token.
#pragma once

#include <QLoggingCategory>
#include <QString>

namespace tavo::webservice {

Q_DECLARE_LOGGING_CATEGORY(lcService)

// Sends all log output to `file` (appending) instead of standard error; false when it cannot be opened.
bool LogToFile(const QString& file);

} // namespace tavo::webservice
