// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player list and the drawing of its rows.
#include "shell/playerlist.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace tavo {

namespace {

// Shows a net::CRoster as a list whose rows are painted from the colour stored under kColourRole.
// SetRoster makes the list the roster's view and copies the rows; from then on the roster's
// callbacks insert, replace or remove items by index, so item n has to stay row n of the roster.
// The input handlers set m_byUser while the base class works, which separates a user's choice from
// a selection changed by code.
constexpr int kColourRole = Qt::UserRole;

// Selected rows keep their own colour on light grey instead of the system's highlight.
class CRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the whole row without the base class, so an icon or check box set on an item would
    // not appear.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool enabled = option.state & QStyle::State_Enabled;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect,
                          selected ? CPlayerList::kSelectedBackground : palette.color(QPalette::Base));
        // A one pixel pen draws the right and bottom edges just outside the rectangle: 100 wide
        // from x = 0 would reach column 100, so both are pulled in by one.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        // A row without a stored colour gives an invalid QColor, which leads to the palette's
        // colours below.
        const QColor stored = index.data(kColourRole).value<QColor>();
        QColor text = palette.color(QPalette::Text);
        if (stored.isValid())
            text = !enabled && !selected ? palette.color(QPalette::Disabled, QPalette::Text) : stored;
        else if (selected)
            text = palette.color(QPalette::HighlightedText);
        else if (!enabled)
            text = palette.color(QPalette::Disabled, QPalette::Text);
        painter->setPen(text);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                          index.data(Qt::DisplayRole).toString());
    }
    // The height depends on the font alone: a font 15 pixels high gives rows of 17.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), option.fontMetrics.height() + 2};
    }
};

} // namespace

CPlayerList::CPlayerList(QWidget* parent) : CPlaceholderList(parent) {
    setItemDelegate(new CRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Qt emits this for changes made by code too. It comes while the base handler is still
    // running, so m_byUser is still set when the user caused it.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_byUser)
            emit SelectionChangedByUser();
    });
}

// The rollback restores the former value, not simply false, so a nested handler does not end the
// outer one's mark.
void CPlayerList::mousePressEvent(QMouseEvent* event) {
    const QScopedValueRollback byUser(m_byUser, true);
    QListWidget::mousePressEvent(event);
}

// Dragging with the button held can move the selection, so it counts as the user's choice.
void CPlayerList::mouseMoveEvent(QMouseEvent* event) {
    const QScopedValueRollback byUser(m_byUser, true);
    QListWidget::mouseMoveEvent(event);
}

void CPlayerList::mouseReleaseEvent(QMouseEvent* event) {
    const QScopedValueRollback byUser(m_byUser, true);
    QListWidget::mouseReleaseEvent(event);
}

void CPlayerList::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback byUser(m_byUser, true);
    QListWidget::keyPressEvent(event);
}

// Takes the list out of the roster, which would otherwise keep a pointer to a destroyed view. The
// roster must therefore outlive the list or be released with SetRoster(nullptr) first.
CPlayerList::~CPlayerList() {
    if (m_roster)
        m_roster->SetView(nullptr);
}

void CPlayerList::SetRoster(net::CRoster* roster) {
    if (m_roster)
        m_roster->SetView(nullptr);
    // Set before the loop below, because OnRowAdded reads the rows through m_roster.
    m_roster = roster;
    clear();
    if (!roster)
        return;
    roster->SetView(this);
    for (int row = 0; row < roster->Size(); ++row)
        OnRowAdded(row);
}

// The roster must already hold the row when it calls this.
void CPlayerList::OnRowAdded(int row) {
    const net::CRoster::Row& r = m_roster->At(row);
    InsertColoured(row, QString::fromStdString(r.name), QColor(r.colour.r, r.colour.g, r.colour.b));
}

void CPlayerList::OnRowReplaced(int row) {
    // takeItem() hands the item over to the caller, so it has to be deleted here. The new item
    // does not take over its selection.
    delete takeItem(row);
    OnRowAdded(row);
}

// With three rows, -1 and 3 both append and return 3, while 4 and -2 insert nothing and return -1.
int CPlayerList::InsertColoured(int index, const QString& text, const QColor& colour) {
    if (index > count() || index < -1)
        return -1;
    const int row = index == -1 ? count() : index;
    auto* item = new QListWidgetItem(text);
    if (colour.isValid())
        item->setData(kColourRole, colour);
    // From here on the list owns the item.
    insertItem(row, item);
    return row;
}

// An index outside the rows also gives an invalid colour, as item() returns null for it.
QColor CPlayerList::RowColour(int index) const {
    const QListWidgetItem* row = item(index);
    return row ? row->data(kColourRole).value<QColor>() : QColor();
}

} // namespace tavo
