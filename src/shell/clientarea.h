// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The area below the menu bar: the board is painted here and clicked on; the controls sit on it.
#pragma once

#include <QWidget>

namespace tavo {

class CWindowParts;

class CClientArea : public QWidget {
    Q_OBJECT
public:
    CClientArea(QWidget* parent, CWindowParts& owner);
    CWindowParts& Owner() const { return m_owner; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CWindowParts& m_owner;
};

} // namespace tavo
