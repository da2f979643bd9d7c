// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The look shared by every dialog of the program.
#include "platform/dialogstyle.h"

#include <QPalette>
#include <QWidget>

namespace tavo {

void ApplyDialogColours(QWidget* dialog) {
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, kDialogBackground);
    palette.setColor(QPalette::WindowText, kDialogText);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
}

QFont NamedFont(const QString& face, int pixelHeight, bool bold, bool underline) {
    QFont font;
    // DejaVu ships with Debian; Verdana and MS Sans Serif are sans faces, Times New Roman a serif one.
    const bool serif = face.contains("Times");
    font.setFamilies({face, serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace tavo
