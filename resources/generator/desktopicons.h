// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon for the desktop's icon theme: the usual pixel sizes and a scalable one.
#pragma once

#include "canvas.h"

#include <QDir>
#include <QSize>

namespace tavo::res {

// Writes hicolor/<n>x<n>/apps/<name>.png and hicolor/scalable/apps/<name>.svg below `out`, all
// from the one painting that is drawn in `size` coordinates.
bool WriteDesktopIcons(const QDir& out, const QString& name, QSize size, const Painting& painting);

} // namespace tavo::res
