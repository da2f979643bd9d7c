// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Clickable statics for the web and mail links of the lobby dialogs, and the images they show.
#pragma once

#include <QLabel>
#include <QUrl>

class QCursor;
class QPixmap;

namespace tavo {

// Shows its text as plain text, never as markup, since the text often comes from the settings.
class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit CLinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    // A left click that was pressed and released over the label.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The address of a setting as a link target; empty when the setting is missing or not an absolute
// address, so that a click never hands a bogus address to the system.
QUrl LinkTarget(const QString& address);

// Image `id` of the resources, from its @2x file when `widget` is on a high-DPI screen.
QPixmap ResourcePixmap(int id, const QWidget* widget);

// The pointing hand of the resources, sharp on high-DPI screens as well.
QCursor HandCursor(const QWidget* widget);

} // namespace tavo
