// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon, the link cursor and the pictures of the public server list.
#pragma once

#include <QColor>
#include <QPainter>

namespace tavo::res {

void DrawApplicationIcon(QPainter& p);
void DrawHandCursor(QPainter& p);

// The three 12 x 13 list images side by side: locked or full, open, registered only.
void DrawServerStatusStrip(QPainter& p);
// One 8 x 8 legend square.
void DrawLegend(QPainter& p, const QColor& colour);

// The colours of the server states, shared by the list images and the legend.
QColor LockedColour();
QColor OpenColour();
QColor RegisteredColour();

} // namespace tavo::res
