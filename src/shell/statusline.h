// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line under the board. A screen reader sees it as a status bar and hears each new text.
#pragma once

#include <QLabel>

namespace tavo {

class CStatusLine : public QLabel {
    Q_OBJECT
public:
    explicit CStatusLine(QWidget* parent = nullptr);
    // Shows the text and tells assistive technology what replaced what.
    void Say(const QString& text);
};

} // namespace tavo
