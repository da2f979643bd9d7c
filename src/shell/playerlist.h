// The player list: one row per player, each drawn in the colour stored with it.
#pragma once

#include <QListWidget>

namespace tavo {

class CPlayerList : public QListWidget {
    Q_OBJECT
public:
    explicit CPlayerList(QWidget* parent = nullptr);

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
};

} // namespace tavo
