// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics and computer-player dialog.
#include "shell/statsdialog.h"

#include "platform/dialogstyle.h"
#include "platform/userinterface.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

namespace {

// Builds the modal dialog that shows how often each colour threw each face and lets the player
// choose computer colours and their speed. The constructor lays out controls with placeholder
// zeros and gives them numeric object names; showEvent later finds the count labels by those names
// and fills in the live game state. Checkbox clicks go straight to the game, while the speed waits
// in its text field until accept has checked it. The colour number 0 to 3 ties everything
// together: it indexes the state's arrays, m_locked and m_checkbox, and enters the field numbers.
QLabel* Label(QWidget* parent, const QString& text, QRect where, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

} // namespace

CStatsDlg::CStatsDlg(CGame& game, IUserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_game(game),
      m_state(game.State()), m_ui(ui) {
    setWindowTitle(tr("Spieler/Statistik"));
    ApplyDialogColours(this);
    setFont(NamedFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(FromDialogUnits(0, 0, 216, 151).size());

    (new QGroupBox(tr("Statistik"), this))->setGeometry(FromDialogUnits(7, 7, 201, 80));
    (new QGroupBox(tr("Computergeschw."), this))->setGeometry(FromDialogUnits(125, 90, 83, 33));
    (new QGroupBox(tr("Computer Spieler"), this))->setGeometry(FromDialogUnits(7, 90, 108, 54));
    // The group boxes are siblings of the controls, not their parents. Made first, they lie lowest
    // in the stacking order, so what is created from here on is drawn over them and gets the
    // clicks. Face f stands at 44 + 23 * (f - 1): 44 for a one, 159 for a six, which leaves 185
    // free for the total.
    for (int f = 1; f <= 6; ++f)
        Label(this, QString::number(f), FromDialogUnits(44 + 23 * (f - 1), 16, 13, 8), Qt::AlignHCenter);
    Label(this, tr("Insg."), FromDialogUnits(185, 16, 17, 8));

    // Blue is listed above red.
    struct Row {
        int colour, y;
        const char* name;
    };
    // The order here is that of the screen, so each row carries its colour number. QT_TR_NOOP only
    // marks the words for translation; tr in the loop looks them up when the dialog is built.
    static constexpr std::array<Row, 4> kRows{{{1, 31, QT_TR_NOOP("Blau")},
                                               {0, 45, QT_TR_NOOP("Rot")},
                                               {2, 59, QT_TR_NOOP("Gelb")},
                                               {3, 73, QT_TR_NOOP("Grün")}}};
    for (const Row& row : kRows) {
        Label(this, tr(row.name), FromDialogUnits(13, row.y, 28, 8));
        for (int f = 1; f <= 6; ++f) {
            QLabel* count = Label(this, QStringLiteral("0"), FromDialogUnits(44 + 23 * (f - 1), row.y, 13, 8),
                                  Qt::AlignHCenter);
            // showEvent finds the label by this name alone. Yellow's threes are 10000 + 20 + 3 =
            // 10023; the counts end at 10036, below the totals at 10041 to 10044, so no two labels
            // share a name.
            count->setObjectName(QString::number(CountField(row.colour, f)));
        }
        Label(this, QStringLiteral("0"), FromDialogUnits(185, row.y, 13, 8), Qt::AlignHCenter)
            ->setObjectName(QString::number(TotalField(row.colour)));
    }

    m_speed = new QLineEdit(this);
    m_speed->setObjectName(QString::number(kSpeedField));
    m_speed->setGeometry(FromDialogUnits(133, 103, 26, 12));
    m_speed->setAccessibleName(tr("Computergeschwindigkeit in ms pro Zug"));
    Label(this, tr("ms / Zug"), FromDialogUnits(166, 106, 33, 9));

    struct Box {
        int colour;
        QRect where;
        const char* text;
    };
    const std::array<Box, 4> boxes{{{0, FromDialogUnits(20, 123, 27, 10), QT_TR_NOOP("Rot")},
                                    {1, FromDialogUnits(20, 106, 30, 10), QT_TR_NOOP("Blau")},
                                    {2, FromDialogUnits(64, 106, 31, 10), QT_TR_NOOP("Gelb")},
                                    {3, FromDialogUnits(64, 123, 36, 10), QT_TR_NOOP("Grün")}}};
    for (const Box& box : boxes) {
        auto* check = new QCheckBox(tr(box.text), this);
        check->setObjectName(QString::number(kFirstCheckbox + box.colour));
        check->setGeometry(box.where.adjusted(0, 0, 12, 0));
        // clicked and not toggled: setChecked in showEvent then only shows the state and does not
        // call OnComputer. The colour is captured by value because box ends with its pass of the
        // loop.
        connect(check, &QCheckBox::clicked, this,
                [this, colour = box.colour](bool on) { OnComputer(colour, on); });
        m_checkbox[static_cast<std::size_t>(box.colour)] = check;
    }

    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(FromDialogUnits(126, 130, 83, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CStatsDlg::accept);
}

// Filled here and not in the constructor, because the caller sets m_locked between construction
// and exec.
void CStatsDlg::showEvent(QShowEvent* event) {
    for (int c = 0; c < 4; ++c) {
        m_checkbox[static_cast<std::size_t>(c)]->setChecked(m_state.g_computer[static_cast<std::size_t>(c)]);
        m_checkbox[static_cast<std::size_t>(c)]->setEnabled(!m_locked[static_cast<std::size_t>(c)]);
        const auto& counts = m_state.g_diceStats[static_cast<std::size_t>(c)];
        // Face f is counted at index f - 1. The lookup result is used unchecked, so a changed name
        // in the constructor must be changed here too.
        for (int f = 1; f <= 6; ++f)
            findChild<QLabel*>(QString::number(CountField(c, f)))
                ->setText(QString::number(counts[static_cast<std::size_t>(f - 1)]));
        findChild<QLabel*>(QString::number(TotalField(c)))
            ->setText(QString::number(m_state.g_throwCount[static_cast<std::size_t>(c)]));
    }
    m_speed->setText(QString::number(m_state.g_computerSpeedMs));
    QDialog::showEvent(event);
}

// No former value is kept, so closing with Escape leaves the change in the game.
void CStatsDlg::OnComputer(int colour, bool checked) {
    m_game.SetComputer(colour, checked);
}

// Escape does not come through here, so a speed typed before it is dropped.
void CStatsDlg::accept() {
    bool numeric = false;
    const int speed = m_speed->text().trimmed().toInt(&numeric);
    // toInt clears numeric for empty text, letters and numbers too large for an int. 1 and 60000
    // pass, 0 and 60001 do not; the lower bound also keeps a negative number from the cast to
    // unsigned below.
    if (!numeric || speed < 1 || speed > 60000) {
        m_ui.Notify(this, tr("TAVO"),
                    tr("Die Computergeschwindigkeit muß zwischen 1 und 60000 ms / Zug liegen!"),
                    MsgIcon::Stop);
        // Without the base class's accept the dialog stays open with the typed text in place.
        return;
    }
    m_game.SetComputerSpeed(static_cast<unsigned>(speed));
    QDialog::accept();
}

} // namespace tavo
