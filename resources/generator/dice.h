// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die button faces: dice, the computer symbol and the turn markers.
#pragma once

#include <QPainter>

namespace tavo::res {

enum class Tone { Lit, Greyed };

void DrawPersonIdle(QPainter& p);                    // a die in grey
void DrawPersonTurn(QPainter& p);                    // a die lit, its one pip a red dot
void DrawComputer(QPainter& p, Tone tone);           // 134 lit, 138 greyed
void DrawPersonDie(QPainter& p, int d, Tone tone);   // 260.. lit, 240.. greyed
void DrawComputerDie(QPainter& p, int d, Tone tone); // 270.. lit, 250.. greyed

// A die face with its pips inside `box`.
void DrawDie(QPainter& p, QRectF box, int d, Tone tone);

} // namespace tavo::res
