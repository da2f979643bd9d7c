// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board for screen readers: every field with what stands on it as an accessible child of the
// board's area, the status line as a status bar whose changes are sent as text changes, and the
// texts that say so.
#pragma once

#include "game/cells.h"
#include "game/gamestate.h"

#include <QCoreApplication>
#include <QString>

#include <array>

namespace tavo {

// The fields in the order of the board's accessible children: the track 1..40, then for red, blue,
// yellow and green their house slots 1..4 and goal fields 1..4.
inline constexpr int kAccessibleFields = 40 + 4 * 8;
int AccessibleField(int index);

struct BoardTexts {
    Q_DECLARE_TR_FUNCTIONS(tavo::BoardAccess)
};

// Where a field is: "Feld 14", "Feld 11, Startfeld von Blau", "Haus von Gelb, Platz 2",
// "Ziel von Rot, Feld 3".
QString FieldPlace(int field);
// What a screen reader says of a field: its place and what stands on it; for a piece the acting
// colour may move (`mover`, -1 for none), where it goes and whom it sends home.
QString FieldText(const GameState& state, const CCellStore& cells, int field, int mover);
// What a die button shows, for its description: whose turn, the last throw, the computer.
QString DieFaceText(int face);
// "Rot würfeln" and the others.
QString DieButtonName(int colour);

// Makes the board's area and the status line known to Qt's accessibility; once per program.
void InstallBoardAccessibility();

} // namespace tavo
