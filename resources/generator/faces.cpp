// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The emoticon pictures of the chat.
#include "faces.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace tavo::res {

namespace {

// Paints each emoticon in layers, the head first and the features over it, so the order of calls
// decides what covers what. Coordinates are 1x pixels, mostly for a 15 x 15 head at the origin;
// the puzzled face shifts them and the sealed one has its own larger head. DrawHead leaves its
// gradient brush and ink pen set on the painter. The other helpers set their own and restore the
// previous state, and features drawn directly have to do the same.
const QColor kInk(72, 40, 0);
// The 0.9 pen reaches 0.45 beyond the ellipse, so the outline runs from 0.05 to 14.95 and is not
// clipped.
const QRectF kFace(0.5, 0.5, 14, 14);

struct Skin {
    QColor light, base, edge;
};
const Skin kYellow{QColor(255, 250, 190), QColor(255, 206, 40), QColor(214, 140, 0)};
const Skin kAngry{QColor(255, 196, 170), QColor(236, 70, 40), QColor(160, 20, 10)};

// The head filling `box`; the features below are placed for a 15 x 15 head at the top left.
void DrawHead(QPainter& p, QRectF box, const Skin& skin) {
    // The focal point up and to the left gives the highlight. The radius follows the width alone,
    // so on the taller sealed head the parts beyond it take the edge colour.
    QRadialGradient gradient(box.center(), box.width() / 2,
                             box.center() - QPointF(box.width() * 0.18, box.height() * 0.22));
    gradient.setColorAt(0, skin.light);
    gradient.setColorAt(0.6, skin.base);
    gradient.setColorAt(1, skin.edge);
    p.setBrush(gradient);
    p.setPen(QPen(kInk, 0.9));
    p.drawEllipse(box);
}

void Stroke(QPainter& p, const QPainterPath& path, qreal width, const QColor& colour = kInk) {
    p.save();
    // Without this an open curve would be filled with the brush DrawHead left behind.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void Eye(QPainter& p, QPointF at, qreal w = 1.9, qreal h = 2.9) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // `w` and `h` are full extents, while drawEllipse takes radii.
    p.drawEllipse(at, w / 2, h / 2);
    p.restore();
}

// A white eyeball with its pupil moved by `look`.
void EyeBall(QPainter& p, QPointF at, qreal r, QPointF look) {
    p.save();
    p.setPen(QPen(kInk, 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(at, r, r * 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // `look` has to stay small enough to keep the pupil in the white. With r = 2.3 and a shift of
    // -1.3 its top is 1.3 + 1.38 = 2.68 above the centre, just inside the eyeball's 2.76.
    p.drawEllipse(at + look, r * 0.55, r * 0.6);
    p.restore();
}

QPainterPath Curve(QPointF from, QPointF control, QPointF to) {
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

void Smile(QPainter& p, QPointF o) {
    Stroke(p, Curve(o + QPointF(3.8, 8.8), o + QPointF(7.5, 12.8), o + QPointF(11.2, 8.8)), 1.2);
}

void Eyes(QPainter& p, QPointF o) {
    Eye(p, o + QPointF(5.1, 5.6));
    Eye(p, o + QPointF(9.9, 5.6));
}

} // namespace

void DrawSmile(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    Eyes(p, {});
    Smile(p, {});
}

void DrawSad(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    Eyes(p, {});
    // The control point lies above the ends, which turns the mouth down.
    Stroke(p, Curve({4.3, 11.4}, {7.5, 8.0}, {10.7, 11.4}), 1.2);
}

void DrawWink(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    Stroke(p, Curve({3.9, 5.9}, {5.1, 4.7}, {6.3, 5.9}), 1.0);
    Eye(p, {9.9, 5.6});
    Smile(p, {});
}

void DrawTongue(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    Eyes(p, {});
    // The tongue comes before the mouth line, which then crosses its upper part and makes it hang
    // from the lip.
    p.save();
    p.setPen(QPen(QColor(150, 20, 40), 0.6));
    p.setBrush(QColor(240, 90, 110));
    p.drawRoundedRect(QRectF(6.0, 9.2, 3.8, 3.9), 1.9, 1.9);
    p.restore();
    Stroke(p, Curve({4.0, 9.4}, {7.5, 10.3}, {11.0, 9.4}), 1.1);
}

void DrawGrin(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    Eyes(p, {});
    QPainterPath mouth({3.6, 8.2});
    mouth.lineTo(11.4, 8.2);
    mouth.quadTo(7.5, 14.6, 3.6, 8.2);
    p.save();
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(120, 20, 10));
    p.drawPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.6, 8.6, 5.8, 1.3));
    p.restore();
}

void DrawCool(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    QPainterPath glasses;
    glasses.addRoundedRect(QRectF(2.6, 4.2, 4.6, 3.2), 1.2, 1.2);
    glasses.addRoundedRect(QRectF(7.8, 4.2, 4.6, 3.2), 1.2, 1.2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 36));
    p.drawPath(glasses);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(4.0, 5.0), 0.8, 0.55);
    p.drawEllipse(QPointF(9.2, 5.0), 0.8, 0.55);
    p.restore();
    // Stroked over the lenses, this line also bridges the gap between them from 7.2 to 7.8.
    Stroke(p, Curve({1.4, 5.0}, {7.5, 4.0}, {13.6, 5.0}), 0.8, QColor(24, 24, 36));
    Smile(p, {});
}

void DrawEek(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    EyeBall(p, {4.9, 5.4}, 2.3, {0, 0.2});
    EyeBall(p, {10.1, 5.4}, 2.3, {0, 0.2});
    p.save();
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(120, 20, 10));
    p.drawEllipse(QPointF(7.5, 10.6), 1.6, 2.0);
    p.restore();
}

void DrawRed(QPainter& p) {
    DrawHead(p, kFace, kAngry);
    // The brows mirror each other about x = 7.5, and their inner ends are lower, at 5.0 against
    // 3.6.
    Stroke(p, Curve({3.4, 3.6}, {5.0, 4.1}, {6.4, 5.0}), 1.0);
    Stroke(p, Curve({11.6, 3.6}, {10.0, 4.1}, {8.6, 5.0}), 1.0);
    Eye(p, {5.2, 6.4}, 1.8, 2.2);
    Eye(p, {9.8, 6.4}, 1.8, 2.2);
    Stroke(p, Curve({4.6, 11.4}, {7.5, 9.0}, {10.4, 11.4}), 1.2);
}

void DrawRollEyes(QPainter& p) {
    DrawHead(p, kFace, kYellow);
    EyeBall(p, {4.9, 5.8}, 2.3, {0.4, -1.3});
    EyeBall(p, {10.1, 5.8}, 2.3, {0.4, -1.3});
    Stroke(p, Curve({5.0, 10.6}, {8.0, 10.0}, {10.6, 9.8}), 1.1);
}

void DrawPuzzled(QPainter& p) {
    // Head and features all add `o`; the question mark does not and uses the space above.
    const QPointF o(0, 7);
    DrawHead(p, kFace.translated(o), kYellow);
    Eye(p, o + QPointF(5.1, 6.0));
    Eye(p, o + QPointF(9.9, 5.6));
    Stroke(p, Curve(o + QPointF(8.6, 3.0), o + QPointF(9.9, 2.2), o + QPointF(11.4, 3.2)), 0.9);
    QPainterPath mouth(o + QPointF(4.6, 10.6));
    mouth.cubicTo(o + QPointF(6.2, 9.4), o + QPointF(8.0, 11.6), o + QPointF(10.6, 9.8));
    Stroke(p, mouth, 1.1);

    // The question mark sits above and to the right, overlapping the brow.
    const QColor blue(30, 64, 200);
    QPainterPath hook({9.0, 2.6});
    hook.cubicTo({9.0, 0.4}, {13.4, 0.4}, {13.4, 2.6});
    hook.cubicTo({13.4, 4.2}, {11.2, 4.2}, {11.2, 6.0});
    // The wider white stroke leaves a rim of 0.15 on each side, which sets the blue off from the
    // head.
    Stroke(p, hook, 1.5, QColor(255, 255, 255, 220));
    Stroke(p, hook, 1.2, blue);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(11.2, 8.1), 0.8, 0.8);
    p.restore();
}

void DrawSealed(QPainter& p) {
    DrawHead(p, QRectF(0.5, 0.5, 16, 20), kYellow);
    Eye(p, {5.8, 7.0}, 2.0, 3.2);
    Eye(p, {11.2, 7.0}, 2.0, 3.2);
    const QColor red(190, 20, 30);
    // Both bars share one path so that the white lies under both. Stroked one by one, the second
    // bar's white would cut through the first one's red.
    QPainterPath cross;
    cross.moveTo(5.6, 11.8);
    cross.lineTo(11.4, 16.0);
    cross.moveTo(11.4, 11.8);
    cross.lineTo(5.6, 16.0);
    Stroke(p, cross, 2.0, QColor(255, 255, 255, 200));
    Stroke(p, cross, 1.4, red);
}

} // namespace tavo::res
