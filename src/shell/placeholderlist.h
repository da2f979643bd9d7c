// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A list that says what it is for while it is empty.
#pragma once

#include <QListWidget>

namespace tavo {

class CPlaceholderList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    // Shown in grey while the list has no rows.
    void SetPlaceholder(const QString& text);
    const QString& Placeholder() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_placeholder;
};

} // namespace tavo
