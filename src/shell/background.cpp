// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The background picture behind the board.
#include "shell/background.h"

#include "platform/userinterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace tavo {

// Loads a bitmap, stretches it to the window's outer size and keeps it as a pixmap. Choose takes
// the user's file and copies it to bg.bmp in the start directory; Reload reads that copy again for
// a new size. Ask Loaded() before using Pixmap(), because a failed Reload clears the flag but
// leaves the old pixmap.
QString CBackground::StartDirFile(const QString& name) const {
    return QDir::toNativeSeparators(QDir(m_startDir).filePath(name));
}

bool CBackground::Choose(IUserInterface& ui, QWidget* parent, QSize outer) {
    const QString path = ui.OpenFileName(parent, tr("Bitmaps (*.bmp *.dib)"));
    if (path.isEmpty())
        return false;
    QImageReader reader(path, "bmp");
    const QImage image = reader.read();
    if (!image.isNull()) {
        m_bitmap = QPixmap::fromImage(image.scaled(outer, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_loaded = true;
        const QString copy = StartDirFile(QStringLiteral("bg.bmp"));
        // If the user picks bg.bmp itself, the remove below would delete the source before it is
        // copied.
        if (QFileInfo(path).absoluteFilePath() != QFileInfo(copy).absoluteFilePath()) {
            // QFile::copy does not overwrite, so the old copy has to go first.
            QFile::remove(copy);
            QFile::copy(path, copy);
        }
    } else {
        ui.Notify(parent, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                  tr("Fehler beim Laden des Hintergrund-Bitmaps"), MsgIcon::Stop);
        m_loaded = false;
        m_bitmap = QPixmap();
    }
    // Also true after a bad bitmap, since the background was cleared.
    return true;
}

void CBackground::Reload(QSize outer) {
    QImageReader reader(StartDirFile(QStringLiteral("bg.bmp")), "bmp");
    const QImage image = reader.read();
    m_loaded = !image.isNull();
    if (m_loaded)
        m_bitmap = QPixmap::fromImage(image.scaled(outer, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace tavo
