// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fields, pieces and the centre picture of the board, and the outlines their masks are cut from.
#include "board.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <numbers>

namespace tavo::res {

namespace {

// Leaves a margin of one unit in the 35 x 35 picture, with its middle at 1 + 33 / 2 = 17.5. The
// slot and centre bodies leave half a unit, which puts their middles at 14 and 25.
const QRectF kTrackBody(1, 1, 33, 33);
constexpr qreal kTrackRounding = 6;
const QPointF kTrackCentre(17.5, 17.5);
const QRectF kSlotBody(0.5, 0.5, 27, 27);
const QPointF kSlotCentre(14, 14);
const QRectF kCentreBody(0.5, 0.5, 49, 49);
const QPointF kCentreMiddle(25, 25);

const QColor kTrackRim(126, 92, 48);
const QColor kTrackLight(255, 252, 240);
const QColor kTrackFace(246, 236, 210);
const QColor kTrackShade(222, 204, 168);

// Light falls from the top left: the raised rim is light there and dark at the bottom right.
void FillBevel(QPainter& p, const QPainterPath& shape, QRectF box, const QColor& light, const QColor& dark) {
    // The gradient spans the box and not the shape, so a shape set in from the box shows only the
    // inner part of the range. Passing the dark colour first turns a raised edge into a sunken
    // one, as DrawHollow does.
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, dark);
    p.fillPath(shape, gradient);
}

QPainterPath Rounded(QRectF box, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QPainterPath Circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A shallow round hollow: shaded at the top left, lit at the bottom right.
void DrawHollow(QPainter& p, QPointF centre, qreal radius, const QColor& floor, const QColor& shade) {
    const QRectF box(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    FillBevel(p, Circle(centre, radius), box, shade, Mix(floor, Qt::white, 0.6));
    // Its middle is moved down and to the right, so the floor is brightest on the side that faces
    // the light.
    QRadialGradient gradient(centre + QPointF(radius * 0.15, radius * 0.2), radius);
    gradient.setColorAt(0, Mix(floor, Qt::white, 0.25));
    gradient.setColorAt(1, floor);
    // The floor is 1.1 smaller than the disc beneath, which leaves a ring of the bevel in sight as
    // the wall.
    p.fillPath(Circle(centre, radius - 1.1), gradient);
}

// Paints from the outside in, each layer leaving a strip of the one before. The rim fills the
// whole square, corners included, as the silhouette decides later what is cut away. The rounding
// shrinks with the inset, from 6 to 5 to 3.5, to keep the corners roughly parallel.
void DrawTile(QPainter& p, const QColor& face) {
    p.fillRect(QRectF(0, 0, 35, 35), kTrackRim);
    FillBevel(p, Rounded(kTrackBody.adjusted(1, 1, -1, -1), kTrackRounding - 1), kTrackBody, kTrackLight,
              Mix(face, kTrackRim, 0.45));
    const QRectF top = kTrackBody.adjusted(2.6, 2.6, -2.6, -2.6);
    QLinearGradient gradient(top.topLeft(), top.bottomLeft());
    gradient.setColorAt(0, Mix(face, Qt::white, 0.35));
    gradient.setColorAt(1, face);
    p.fillPath(Rounded(top, kTrackRounding - 2.5), gradient);
}

// All stops share one brown and differ only in alpha, which reaches 0 at the radius, so the shadow
// ends without an edge.
void DrawShadow(QPainter& p, QPointF centre, qreal radius) {
    QRadialGradient shadow(centre, radius);
    shadow.setColorAt(0, QColor(40, 24, 0, 120));
    shadow.setColorAt(0.75, QColor(40, 24, 0, 70));
    shadow.setColorAt(1, QColor(40, 24, 0, 0));
    p.fillPath(Circle(centre, radius), shadow);
}

} // namespace

QPainterPath TrackSilhouette() {
    return Rounded(kTrackBody, kTrackRounding);
}

QPainterPath SlotSilhouette() {
    QPainterPath path;
    path.addEllipse(kSlotBody);
    return path;
}

// The circle ends at x = 49.5, so the column from 50 to 51 is never covered.
QPainterPath CentreSilhouette() {
    QPainterPath path;
    path.addEllipse(kCentreBody);
    return path;
}

// The layers must keep this order, as each covers part of the last: shadow, dark edge, body, cap,
// mark, gloss. The brush is changed for the marks and not put back.
void DrawPiece(QPainter& p, const PlayerLook& look, QPointF centre, qreal radius) {
    // For a radius of 12.4 the shadow has 13.9 and is moved by about 1.5 and 2.5, so it shows at
    // the bottom right and stays hidden under the piece at the top left.
    DrawShadow(p, centre + QPointF(radius * 0.12, radius * 0.2), radius * 1.12);
    QRadialGradient body(centre, radius, centre - QPointF(radius * 0.4, radius * 0.45));
    body.setColorAt(0, look.light);
    body.setColorAt(0.5, look.base);
    body.setColorAt(1, look.dark);
    // The body is 0.9 smaller than this disc, which remains as a dark outline.
    p.fillPath(Circle(centre, radius), look.dark);
    p.fillPath(Circle(centre, radius - 0.9), body);

    // A raised top: a slightly smaller disc lit the other way round reads as a bevelled edge.
    const qreal top = radius * 0.72;
    QRadialGradient cap(centre, top, centre - QPointF(top * 0.3, top * 0.35));
    cap.setColorAt(0, Mix(look.light, look.base, 0.35));
    cap.setColorAt(1, look.base);
    p.fillPath(Circle(centre, top), cap);

    // A darker copy of the mark goes first, moved slightly down and right; the ink copy then
    // leaves only its edge in sight. The shift does not scale with the radius.
    p.setBrush(Mix(look.dark, Qt::black, 0.3));
    DrawMark(p, look.mark, centre + QPointF(0.35, 0.45), radius * 0.95);
    p.setBrush(look.ink);
    DrawMark(p, look.mark, centre, radius * 0.95);

    // Comes last so that the shine lies over the mark too.
    QRadialGradient gloss(centre - QPointF(radius * 0.35, radius * 0.5), radius * 0.55);
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(Circle(centre - QPointF(radius * 0.35, radius * 0.5), radius * 0.55), gloss);
}

void DrawTrackField(QPainter& p) {
    DrawTile(p, kTrackFace);
    DrawHollow(p, kTrackCentre, 12.5, kTrackFace, Mix(kTrackShade, kTrackRim, 0.2));
}

void DrawStartField(QPainter& p, const PlayerLook& look) {
    DrawTile(p, look.pale);
    DrawHollow(p, kTrackCentre, 12.5, look.base, look.dark);
    // Covers the middle of the first hollow and leaves a ring of the player's colour 3 units wide.
    DrawHollow(p, kTrackCentre, 9.5, Mix(look.pale, Qt::white, 0.3), look.base);
    p.setBrush(Mix(look.pale, look.dark, 0.45));
    DrawMark(p, look.mark, kTrackCentre, 10);
}

// Paints the whole field first, so the picture can stand in for the empty one. The piece is nearly
// as wide as the hollow (12.4 to 12.5) and sits a little up and left, which makes it look raised.
void DrawPieceOnTrack(QPainter& p, const PlayerLook& look) {
    DrawTrackField(p);
    DrawPiece(p, look, kTrackCentre - QPointF(0.4, 0.6), 12.4);
}

void DrawSlot(QPainter& p, const PlayerLook& look) {
    // A coloured collar around a hole; a piece in it stands out by its gloss and shadow.
    p.fillRect(QRectF(0, 0, 28, 28), look.dark);
    // The collar is light at the top left and the hole below is dark there, so one seems raised
    // and the other sunk.
    FillBevel(p, Circle(kSlotCentre, 12.3), kSlotBody, Mix(look.light, Qt::white, 0.3), look.base);
    const qreal hole = 9.8;
    const QRectF box(kSlotCentre - QPointF(hole, hole), QSizeF(2 * hole, 2 * hole));
    FillBevel(p, Circle(kSlotCentre, hole), box, look.dark, Mix(look.light, Qt::white, 0.5));
    QRadialGradient floor(kSlotCentre + QPointF(1.2, 1.6), hole, kSlotCentre + QPointF(2, 2.5));
    floor.setColorAt(0, look.pale);
    floor.setColorAt(1, Mix(look.pale, look.base, 0.45));
    // One unit smaller than the hole, so that the hole's wall stays visible.
    p.fillPath(Circle(kSlotCentre, hole - 1.0), floor);
    p.setBrush(Mix(look.pale, look.base, 0.6));
    DrawMark(p, look.mark, kSlotCentre + QPointF(0.3, 0.4), 8);
}

// At 10.2 the piece hides nearly all of the 9.8 hole but leaves the outer part of the collar,
// which reaches 12.3.
void DrawPieceInSlot(QPainter& p, const PlayerLook& look) {
    DrawSlot(p, look);
    DrawPiece(p, look, kSlotCentre - QPointF(0.3, 0.5), 10.2);
}

void DrawCentre(QPainter& p) {
    const QColor rim(92, 60, 18);
    p.fillRect(QRectF(0, 0, 51, 50), rim);
    // Gives 49 / 2 - 1 = 23.5, one unit inside the silhouette, so a strip of the rim colour frames
    // the quarters.
    const qreal radius = kCentreBody.width() / 2 - 1;
    // Each colour's quarter faces its goal row: red below, blue left, yellow above, green right.
    const int startAngles[4] = {225, 135, 45, -45};
    // Qt counts angles anticlockwise from three o'clock: colour 0 runs from 225 to 315 degrees, so
    // its middle points straight down and its mark lies 14.5 below the centre. Both arrays must
    // keep the order of kPlayers.
    const QPointF markAt[4] = {{25, 39.5}, {10.5, 25}, {25, 10.5}, {39.5, 25}};
    for (int c = 0; c < 4; ++c) {
        const PlayerLook& look = kPlayers[static_cast<std::size_t>(c)];
        QPainterPath sector;
        // Starting at the middle makes arcTo add the first straight side; closeSubpath adds the
        // second.
        sector.moveTo(kCentreMiddle);
        sector.arcTo(QRectF(kCentreMiddle - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                     startAngles[c], 90);
        sector.closeSubpath();
        // The focus lies on the mark, so each quarter is lightest around it.
        QRadialGradient gradient(kCentreMiddle, radius, markAt[c]);
        gradient.setColorAt(0, look.light);
        gradient.setColorAt(0.55, look.base);
        gradient.setColorAt(1, look.dark);
        p.fillPath(sector, gradient);
        p.setBrush(Mix(look.dark, Qt::black, 0.3));
        DrawMark(p, look.mark, markAt[c] + QPointF(0.3, 0.4), 8);
        p.setBrush(look.ink);
        DrawMark(p, look.mark, markAt[c], 8);
    }
    p.setPen(QPen(QColor(255, 248, 225, 200), 1.2));
    // 23.5 * 0.707 is about 16.6 along each axis, which ends the diagonals on the circle, right
    // over the seams between the quarters.
    const qreal reach = radius * std::numbers::sqrt2 / 2;
    for (const QPointF corner : {QPointF(reach, reach), QPointF(reach, -reach)})
        p.drawLine(kCentreMiddle - corner, kCentreMiddle + corner);
    // Without this, shapes drawn later with the same painter would get an outline.
    p.setPen(Qt::NoPen);

    // The hub: a golden boss where the four goal rows meet.
    QRadialGradient hub(kCentreMiddle, 7.5, kCentreMiddle - QPointF(2.5, 2.8));
    hub.setColorAt(0, QColor(255, 246, 190));
    hub.setColorAt(0.5, QColor(236, 184, 48));
    hub.setColorAt(1, QColor(150, 98, 10));
    // Covers the crossing of the two lines; the smaller disc on top leaves a ring of 0.9.
    p.fillPath(Circle(kCentreMiddle, 7.5), rim);
    p.fillPath(Circle(kCentreMiddle, 6.6), hub);

    QRadialGradient gloss(QPointF(18, 14), 16);
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    // The gloss circle would reach past the quarters at the top left; filling only their circle
    // keeps it off the rim.
    p.fillPath(Circle(kCentreMiddle, radius), gloss);
}

} // namespace tavo::res
