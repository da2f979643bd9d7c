// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The captions of the window's message boxes: string 1, and string 2 for errors.
#pragma once

#include "common/version.h"

#include <QString>

namespace tavo {

inline const QString kWindowCaption = QStringLiteral("TAVO [Version %1]").arg(QLatin1String(kVersion));
inline const QString kWindowErrorCaption = QStringLiteral("TAVO [Fehler]");

} // namespace tavo
