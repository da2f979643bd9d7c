// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look shared by every dialog of the program: its colours and the fonts it names.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QWidget;

namespace tavo {

inline const QColor kDialogBackground{255, 200, 50};
inline const QColor kDialogText{120, 40, 0};
inline const QColor kLinkColour{148, 40, 80};

// Background and text colours of all dialogs, including the main window.
void ApplyDialogColours(QWidget* dialog);

// A font by the face the game was designed with, falling back to a metric-compatible free face.
// The height is in pixels.
QFont NamedFont(const QString& face, int pixelHeight, bool bold = false, bool underline = false);

// Dialog layouts are given in dialog units of the 8 point dialog font, whose average character is
// 6 x 13 pixels: one unit is a quarter of its width and an eighth of its height.
constexpr QRect FromDialogUnits(int x, int y, int width, int height) {
    return QRect(x * 6 / 4, y * 13 / 8, width * 6 / 4, height * 13 / 8);
}

} // namespace tavo
