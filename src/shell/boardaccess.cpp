// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible board and status line, and the texts a screen reader reads of them.
#include "shell/boardaccess.h"

#include "game/imageids.h"
#include "shell/boardkeys.h"
#include "shell/clientarea.h"
#include "shell/gamestatus.h"
#include "shell/statusline.h"
#include "shell/windowparts.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

namespace tavo {

namespace {

// Makes the board and the status line readable for assistive technology through Qt's accessibility
// interfaces. InstallBoardAccessibility registers Factory, which Qt asks by class name and which
// answers with a CBoardAccessible or a CStatusAccessible. The board creates a CFieldAccessible for
// a field when it is first asked for, and that object reads its text, place and state from the
// window's parts at each query, so no copy of the game has to be kept in step. FieldText builds a
// field's name from FieldPlace, StandingOn and PieceText, and a press on a field goes back to the
// window as a click on the board.
std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

// The side of a field's picture in board units, before scaling. Fields with the remainder 10, 20
// or 30, such as 110, share the track's size; other fields off the track have the small one.
int FieldSize(int field) {
    return IsTrackField(field) || field % 100 == 10 || field % 100 == 20 || field % 100 == 30
               ? kTrackImageSize
               : kSmallImageSize;
}

// Whose field it is, for house slots and goal fields: -1 on the track.
int OwnerOf(int field) {
    for (int c = 0; c < kColours; ++c)
        if (IsHouseSlot(c, field) || IsGoalField(c, field))
            return c;
    return -1;
}

// The colour and piece that stand on the field, as the board shows them.
struct Standing {
    // -1 when the field is empty.
    int colour = -1;
    // Counted from 0; -1 when the field is empty or home is set, so test it before using it as an
    // index.
    int piece = -1;
    bool home = false; // one of a finished colour's pieces in its goal row
};

Standing StandingOn(const GameState& state, const CCellStore& cells, int field) {
    const int owner = OwnerOf(field);
    // A house slot belongs to one piece: remainder 3 is the slot of piece 2. A piece at home has
    // the cell value 0 and not the slot's number, so the search at the end would not find it.
    if (owner >= 0 && IsHouseSlot(owner, field)) {
        const int piece = field % 100 - 1;
        return cells.Piece(owner, piece) == 0 ? Standing{owner, piece, false} : Standing{};
    }
    // A finished colour's goal row counts as full whatever the cells hold. Which piece stands
    // where is left open as -1.
    if (owner >= 0 && state.g_finished[Index(owner)])
        return {owner, -1, true};
    for (int c = 0; c < kColours; ++c)
        for (int i = 0; i < kPiecesPerColour; ++i)
            if (cells.Piece(c, i) == field)
                return {c, i, false};
    return {};
}

// The board's fields, each an accessible child of the area that draws them.
class CFieldAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The index is turned into a field number once, and the object stands for that field for its
    // whole life.
    CFieldAccessible(CClientArea* area, int index) : m_area(area), m_field(AccessibleField(index)) {}

    bool isValid() const override { return m_area; }
    // There is no QObject behind a field, so Qt knows it by its registered id alone.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_area ? m_area->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_area); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override {
        if (!m_area || t != QAccessible::Name)
            return {};
        CWindowParts& parts = m_area->Owner();
        return FieldText(parts.Game().State(), parts.Game().Cells(), m_field, parts.ActingColour());
    }

    QRect rect() const override {
        // A field without a corner gets an empty rectangle, which childAt can never hit.
        const auto corner = g_fieldXY[m_field];
        if (!m_area || !corner)
            return {};
        const double scale = m_area->Owner().BoardScaleNow();
        const int size = FieldSize(m_field);
        // toAlignedRect rounds outwards so that the whole picture is covered: a side of 20 at
        // position 10 with scale 1.25 spans 12.5 to 37.5 and becomes 12 to 38.
        const QRect local =
            QRectF(corner->x * scale, corner->y * scale, size * scale, size * scale).toAlignedRect();
        return QRect(m_area->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        if (!m_area)
            return s;
        CWindowParts& parts = m_area->Owner();
        const int mover = parts.ActingColour();
        const int selected = parts.BoardKeys().Selected();
        // The keyboard focus belongs to the area, so a field counts as focused when the selected
        // piece stands on it. Both numbers are tested first because they are negative when there
        // is no mover or no selection. A piece in its house has the cell value 0 and so focuses no
        // field.
        s.focused = m_area->hasFocus() && mover >= 0 && selected >= 0 &&
                    parts.Game().Cells().Piece(mover, selected) == m_field;
        s.invisible = !m_area->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast is needed: the action interface is the second base and has another address than
        // this, and a void pointer carries no type to correct it.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Pressing a field is a click on it: a piece that may go moves, anything else is explained in the
    // status line.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (m_area && action == pressAction()) {
            const Point centre = CBoardKeys::Centre(m_field);
            m_area->Owner().ClickBoard({centre.x, centre.y});
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Becomes null when the area is destroyed, as a client may still hold the field then; methods
    // that use the area test it first.
    QPointer<CClientArea> m_area;
    int m_field;
};

// The board's area: the controls on it, and the fields.
class CBoardAccessible : public QAccessibleWidget {
public:
    explicit CBoardAccessible(CClientArea* area) : QAccessibleWidget(area, QAccessible::Pane), m_area(area) {}
    // The fields have no QObject whose end would remove them from Qt's cache, so they are deleted
    // here by id. An id of 0 was never handed out.
    ~CBoardAccessible() override {
        for (QAccessible::Id id : m_fields)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return BoardTexts::tr("Spielbrett");
        if (t == QAccessible::Description)
            return m_area->Owner().StatusLine()->text() + QLatin1Char(' ') +
                   BoardTexts::tr(
                       "Leertaste würfelt; 1 bis 4, oder die Pfeiltasten und Eingabe, ziehen eine Figur; Tab "
                       "führt zur Chat-Eingabe.");
        return QAccessibleWidget::text(t);
    }

    // The controls on the area come first and the fields after them. child and indexOfChild must
    // keep to this order: with 3 controls, index 5 is field 2.
    int childCount() const override { return QAccessibleWidget::childCount() + kAccessibleFields; }

    QAccessibleInterface* child(int index) const override {
        const int controls = QAccessibleWidget::childCount();
        if (index < controls)
            return QAccessibleWidget::child(index);
        return Field(index - controls);
    }

    // Looks through the fields already made, without making new ones: a field that does not exist
    // yet cannot be the one asked about.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int n = 0; n < kAccessibleFields; ++n)
            if (m_fields[Index(n)] != 0 && QAccessible::accessibleInterface(m_fields[Index(n)]) == child)
                return QAccessibleWidget::childCount() + n;
        return QAccessibleWidget::indexOfChild(child);
    }

    // Fields are tried before the controls, so a field wins where both cover the point. The base
    // class knows just the child widgets and would not find a field.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int n = 0; n < kAccessibleFields; ++n)
            if (QAccessibleInterface* field = Field(n); field->rect().contains(x, y))
                return field;
        return QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface* Field(int n) const {
        // Made at the first request and found by its id afterwards. Registering hands the object
        // to Qt's cache, so it must be removed through its id and not with delete.
        QAccessible::Id& id = m_fields[Index(n)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new CFieldAccessible(m_area, n));
        return QAccessible::accessibleInterface(id);
    }

private:
    CClientArea* m_area;
    // Mutable because the const queries fill it; 0 marks a field not made yet.
    mutable std::array<QAccessible::Id, kAccessibleFields> m_fields{};
};

// The status line as a status bar with its text, so that each new text is read out.
class CStatusAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CStatusAccessible(CStatusLine* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return Label()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // Other interfaces must still reach the base class, or the widget would lose those it
        // offers.
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface: read only, no selection, no caret.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString all = Label()->text();
        // A negative or too large end means the end of the text, so text(0, -1) gives all of it. A
        // start outside the text gives an empty string.
        if (end < 0 || end > all.size())
            end = static_cast<int>(all.size());
        return start < 0 || start > end ? QString() : all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as one run without attributes, whatever the offset.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    const QLabel* Label() const { return static_cast<const QLabel*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The names must match the classes' meta-object names, namespace included; after a rename the
    // strings no longer match and the widget silently falls back to Qt's standard interface. The
    // widget test comes before the static_cast, and null leaves the object to other factories.
    if (className == QLatin1String("tavo::CClientArea") && object && object->isWidgetType())
        return new CBoardAccessible(static_cast<CClientArea*>(object));
    if (className == QLatin1String("tavo::CStatusLine") && object && object->isWidgetType())
        return new CStatusAccessible(static_cast<CStatusLine*>(object));
    return nullptr;
}

QString PieceText(const Standing& on) {
    if (on.colour < 0)
        return BoardTexts::tr("leer");
    // Must come before the piece text: a home entry has piece -1 and would be read as number 0.
    if (on.home)
        return BoardTexts::tr("%1, im Ziel").arg(ColourName(on.colour));
    return BoardTexts::tr("%1, Figur %2").arg(ColourName(on.colour)).arg(on.piece + 1);
}

} // namespace

// The order of the board's accessible fields: first the track from field 1, then eight fields per
// colour, four house slots and four goal fields. An index 13 past the track gives colour 1 and k
// 5, so GoalField(1, 2). The index is not checked, so it must lie below kAccessibleFields.
int AccessibleField(int index) {
    if (index < kTrackFields)
        return index + 1;
    const int c = (index - kTrackFields) / 8;
    const int k = (index - kTrackFields) % 8;
    return k < 4 ? HouseSlot(c, k) : GoalField(c, k - 3);
}

// The spoken number comes from the remainder by 100: 3 is house slot 3, while 30 is goal field 3.
// Fields with an owner are handled first, so what remains is the track, where a colour's start
// field is named as such.
QString FieldPlace(int field) {
    const int owner = OwnerOf(field);
    if (owner >= 0 && IsHouseSlot(owner, field))
        return BoardTexts::tr("Haus von %1, Platz %2").arg(ColourName(owner)).arg(field % 100);
    if (owner >= 0)
        return BoardTexts::tr("Ziel von %1, Feld %2").arg(ColourName(owner)).arg(field % 100 / 10);
    for (int c = 0; c < kColours; ++c)
        if (field == StartField(c))
            return BoardTexts::tr("Feld %1, Startfeld von %2").arg(field).arg(ColourName(c));
    return BoardTexts::tr("Feld %1").arg(field);
}

// Says where the field is and who stands there, and for a piece of the mover that may go, also its
// target and whom it captures. A negative mover leaves out the move.
QString FieldText(const GameState& state, const CCellStore& cells, int field, int mover) {
    const Standing on = StandingOn(state, cells, field);
    QString text = BoardTexts::tr("%1: %2").arg(FieldPlace(field), PieceText(on));
    // The test of the piece number also keeps the -1 of a home piece from becoming an index below.
    // A piece still in its house gets no move text.
    if (mover < 0 || on.colour != mover || on.piece < 0 || IsHouseSlot(mover, field))
        return text;
    if (!MovablePieces(state, cells, mover)[Index(on.piece)])
        return text;
    const auto to = Advance(mover, field, cells.Die(mover));
    if (!to)
        return text;
    text += BoardTexts::tr(", zieht nach %1").arg(FieldPlace(*to));
    // The cells still show the position before the move, so whoever stands on the target now is
    // the one captured.
    const Standing there = StandingOn(state, cells, *to);
    if (there.colour >= 0 && there.colour != mover)
        text += BoardTexts::tr(", schlägt %1").arg(ColourName(there.colour));
    return text;
}

// A die picture's number is a base plus the points, so kPersonThrown + 4 reads as a thrown 4. The
// base itself lies outside each range, and numbers matching no case read as waiting.
QString DieFaceText(int face) {
    // Worked out separately because the wording is shared with a person's die; the prefix is added
    // at the end. The idle picture is listed here since its text comes from the last branch.
    const bool computer = face == ico::kComputerActive || face == ico::kComputerIdle ||
                          (face > ico::kComputerLastDie && face <= ico::kComputerLastDie + 6) ||
                          (face > ico::kComputerThrown && face <= ico::kComputerThrown + 6);
    QString text;
    if (face == ico::kPersonActive || face == ico::kComputerActive)
        text = BoardTexts::tr("am Zug");
    else if (face > ico::kPersonThrown && face <= ico::kPersonThrown + 6)
        text = BoardTexts::tr("hat eine %1 gewürfelt").arg(face - ico::kPersonThrown);
    else if (face > ico::kComputerThrown && face <= ico::kComputerThrown + 6)
        text = BoardTexts::tr("hat eine %1 gewürfelt").arg(face - ico::kComputerThrown);
    else if (face > ico::kPersonLastDie && face <= ico::kPersonLastDie + 6)
        text = BoardTexts::tr("zuletzt eine %1").arg(face - ico::kPersonLastDie);
    else if (face > ico::kComputerLastDie && face <= ico::kComputerLastDie + 6)
        text = BoardTexts::tr("zuletzt eine %1").arg(face - ico::kComputerLastDie);
    else
        text = BoardTexts::tr("wartet");
    return computer ? BoardTexts::tr("Computer, %1").arg(text) : text;
}

QString DieButtonName(int colour) {
    switch (colour) {
    case kRed:
        return BoardTexts::tr("Rot würfeln");
    case kBlue:
        return BoardTexts::tr("Blau würfeln");
    case kYellow:
        return BoardTexts::tr("Gelb würfeln");
    case kGreen:
        return BoardTexts::tr("Grün würfeln");
    // Any other number gives an empty name.
    default:
        return {};
    }
}

void InstallBoardAccessibility() {
    // A static local is initialised once, even with several calls or threads, so Factory is not
    // installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

} // namespace tavo
