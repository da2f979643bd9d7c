// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fields, pieces and the centre picture of the board, and the outlines their masks are cut from.
#pragma once

#include "palette.h"

#include <QPainterPath>

namespace tavo::res {

// Outlines shared by every image of one size; each mask is the covered area of one of them.
QPainterPath TrackSilhouette();  // 35 x 35
QPainterPath SlotSilhouette();   // 28 x 28
QPainterPath CentreSilhouette(); // 51 x 50, the last column left out

void DrawTrackField(QPainter& p);
void DrawStartField(QPainter& p, const PlayerLook& look);
void DrawPieceOnTrack(QPainter& p, const PlayerLook& look);
void DrawSlot(QPainter& p, const PlayerLook& look);
void DrawPieceInSlot(QPainter& p, const PlayerLook& look);
void DrawCentre(QPainter& p);

// A glossy round piece seen from above, with the player's mark on it.
void DrawPiece(QPainter& p, const PlayerLook& look, QPointF centre, qreal radius);

} // namespace tavo::res
