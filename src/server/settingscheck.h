// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What tavo-server finds wrong in its settings. It shares the game's file, so a key it does not
// use may be the game's: only keys that neither knows are warned about, and only values that
// would stop the server are errors.
#pragma once

#include "platform/settings.h"
#include "server/options.h"

#include <QStringList>

namespace tavo::server {

struct SettingsFindings {
    QStringList warnings;
    QStringList errors;
};

// `file` is the settings file as read (it may be missing); `settings` what it and the
// environment give.
SettingsFindings CheckSettings(const QString& file, const CSettings& settings, const ServerConfig& config);

} // namespace tavo::server
