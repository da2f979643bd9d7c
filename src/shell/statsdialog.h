// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Spieler/Statistik": dice counts of the current game, computer colours and computer speed.
#pragma once

#include "game/game.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace tavo {

class IUserInterface;

class CStatsDlg : public QDialog {
    Q_OBJECT
public:
    // Checkbox changes take effect in the game at once, the speed on OK.
    CStatsDlg(CGame& game, IUserInterface& ui, QWidget* parent = nullptr);

    // Red, blue, yellow, green: the colour's checkbox is disabled. Set before the dialog is shown.
    std::array<bool, 4> m_locked{};

    void accept() override; // OnOK

    static constexpr int kSpeedField = 1108;
    static constexpr int kFirstCheckbox = 1056; // + colour
    // Count field of colour c and face f (1..6); the total of colour c.
    static constexpr int CountField(int c, int f) { return 10000 + 10 * c + f; }
    static constexpr int TotalField(int c) { return 10041 + c; }

protected:
    void showEvent(QShowEvent* event) override; // OnInitDialog

private:
    void OnComputer(int colour, bool checked);

    CGame& m_game;
    const GameState& m_state;
    IUserInterface& m_ui;
    std::array<QCheckBox*, 4> m_checkbox{};
    QLineEdit* m_speed = nullptr;
};

} // namespace tavo
