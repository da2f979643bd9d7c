// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the four players and the marks that tell them apart without colour.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

#include <array>

namespace tavo::res {

enum class Mark { Ring, Dot, Star, Square };

struct PlayerLook {
    QColor light; // highlight of a piece, tint of its fields
    QColor base;  // the player's colour
    QColor dark;  // outline and shadow side
    QColor pale;  // field tint
    QColor ink;   // colour of the mark on a piece
    Mark mark;
};

// Red, blue, yellow, green, as the colour index orders them.
inline const std::array<PlayerLook, 4> kPlayers{{
    {QColor(246, 120, 104), QColor(200, 28, 28), QColor(104, 10, 12), QColor(246, 196, 186),
     QColor(255, 236, 228), Mark::Ring},
    {QColor(118, 156, 250), QColor(30, 64, 200), QColor(12, 22, 104), QColor(192, 206, 248),
     QColor(238, 244, 255), Mark::Dot},
    {QColor(255, 242, 150), QColor(238, 196, 24), QColor(140, 98, 0), QColor(250, 236, 160),
     QColor(112, 70, 0), Mark::Star},
    {QColor(118, 214, 120), QColor(22, 140, 44), QColor(0, 68, 16), QColor(190, 230, 186),
     QColor(236, 255, 236), Mark::Square},
}};

// The player's mark centred on `centre`, `size` across, filled with the painter's brush.
void DrawMark(QPainter& p, Mark mark, QPointF centre, qreal size);

// A colour `amount` of the way from `a` to `b`.
QColor Mix(const QColor& a, const QColor& b, qreal amount);

} // namespace tavo::res
