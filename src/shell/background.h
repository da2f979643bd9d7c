// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's background picture: chosen once, kept as bg.bmp in the start directory, and scaled to
// the window's outer size.
#pragma once

#include <QCoreApplication>
#include <QPixmap>
#include <QString>

class QWidget;

namespace tavo {

class IUserInterface;

class CBackground {
    Q_DECLARE_TR_FUNCTIONS(tavo::CBackground)

public:
    explicit CBackground(QString startDir) : m_startDir(std::move(startDir)) {}

    // "Hintergrundbild...": the chosen bitmap is shown and copied to bg.bmp; a bad one clears it.
    // False when nothing was chosen.
    bool Choose(IUserInterface& ui, QWidget* parent, QSize outer);
    // bg.bmp again, at a new size.
    void Reload(QSize outer);

    bool Loaded() const { return m_loaded; }
    const QPixmap& Pixmap() const { return m_bitmap; }

private:
    QString StartDirFile(const QString& name) const;

    QString m_startDir;
    QPixmap m_bitmap;
    bool m_loaded = false;
};

} // namespace tavo
