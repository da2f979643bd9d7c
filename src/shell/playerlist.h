// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player list: one row per player, each drawn in the colour stored with it.
#pragma once

#include "net/roster.h"
#include "shell/placeholderlist.h"

namespace tavo {

class CPlayerList : public CPlaceholderList, public net::IRosterView {
    Q_OBJECT
public:
    explicit CPlayerList(QWidget* parent = nullptr);
    ~CPlayerList() override;

    // Draws the roster's rows and follows its changes.
    void SetRoster(net::CRoster* roster);
    void OnRosterCleared() override { clear(); }
    void OnRowAdded(int row) override;
    void OnRowReplaced(int row) override;
    void OnRowRemoved(int row) override { delete takeItem(row); }

    // Inserts a row at `index` (-1 appends) in the colour; an invalid colour means the default.
    // Returns the row's index, or -1 when the index lies beyond the rows.
    int InsertColoured(int index, const QString& text, const QColor& colour);
    // The colour stored with a row; invalid when the row has none.
    QColor RowColour(int index) const;

    static inline const QColor kSelectedBackground{220, 220, 220};

signals:
    // The user chose a row with the mouse or the keys; emptying or changing the rows never does.
    void SelectionChangedByUser();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_byUser = false;
    net::CRoster* m_roster = nullptr;
};

} // namespace tavo
