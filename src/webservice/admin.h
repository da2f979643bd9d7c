// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The administrator's commands: adding and listing registered players.
#pragma once

#include "webservice/config.h"

#include <QStringList>

class QTextStream;

namespace tavo::webservice {

// `args` after "user": "add NAME" (password read from `in`, one line) or "list".
// Gives the exit code; messages go to `out` and `err`.
int RunUserCommand(const Config& config, const QStringList& args, bool moderator, QTextStream& in,
                   QTextStream& out, QTextStream& err);

} // namespace tavo::webservice
