// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The captions of the window's message boxes: string 1, and string 2 for errors.
#pragma once

#include "common/version.h"

#include <QCoreApplication>
#include <QString>

namespace tavo {

struct Captions {
    Q_DECLARE_TR_FUNCTIONS(tavo::Captions)
};

// In the window's language, so asked for each box.
inline QString WindowCaption() {
    return Captions::tr("TAVO [Version %1]").arg(QLatin1String(kVersion));
}
inline QString WindowErrorCaption() {
    return Captions::tr("TAVO [Fehler]");
}

} // namespace tavo
