// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die button faces: dice, the computer symbol and the turn markers.
#include "dice.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <vector>

namespace tavo::res {

namespace {

// Pip places on a unit face for the die d.
std::vector<QPointF> PipPlaces(int d) {
    // Fractions of a unit square with y pointing down. DrawDie scales them to its box, DrawCube
    // maps them onto a slanted face.
    constexpr qreal a = 0.25;
    constexpr qreal m = 0.5;
    constexpr qreal b = 0.75;
    switch (d) {
    case 1:
        return {{m, m}};
    // Two and three share the diagonal from upper right (0.75, 0.25) to lower left (0.25, 0.75).
    case 2:
        return {{b, a}, {a, b}};
    case 3:
        return {{b, a}, {m, m}, {a, b}};
    case 4:
        return {{a, a}, {b, a}, {a, b}, {b, b}};
    case 5:
        return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
    // Six, and also whatever lies outside 1 to 5, so the list is never empty.
    default:
        return {{a, a}, {b, a}, {a, m}, {b, m}, {a, b}, {b, b}};
    }
}

void FillRounded(QPainter& p, QRectF box, qreal radius, const QBrush& brush) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, brush);
}

void FillCircle(QPainter& p, QPointF centre, qreal radius, const QBrush& brush) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    p.fillPath(path, brush);
}

// The colours run over `box`, not over the shape being filled. Callers pass the outer box for an
// inset shape, which then starts slightly into the gradient.
QLinearGradient Diagonal(QRectF box, const QColor& from, const QColor& to) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// A monitor on a foot, filling `box`.
void DrawMonitor(QPainter& p, QRectF box, Tone tone) {
    const bool lit = tone == Tone::Lit;
    const qreal w = box.width();
    const qreal h = box.height();
    const QColor outline = lit ? QColor(78, 84, 98) : QColor(150, 150, 154);
    // The body takes the top 76% of the height and the foot the last 12%, which leaves 12% between
    // them for the neck. At a height of 28 that gap is 3.36.
    const QRectF body(box.left(), box.top(), w, h * 0.76);
    const QRectF foot(box.left() + w * 0.2, box.top() + h * 0.88, w * 0.6, h * 0.12);
    // The neck starts 1 above the body's lower edge and ends 0.5 below the foot's upper edge. It
    // is painted first, so foot and body cover both ends and no seam shows.
    const QRectF neck(box.left() + w * 0.4, body.bottom() - 1, w * 0.2, foot.top() - body.bottom() + 1.5);

    FillRounded(p, neck, 0, lit ? QColor(150, 156, 168) : QColor(196, 196, 198));
    FillRounded(p, foot, h * 0.05, outline);
    // Borders are made of two fills, the outline colour and then an inset shape. The inset is a
    // fixed length while the radii follow the box, so the small monitor beside a die keeps as
    // thick a rim as the large one.
    FillRounded(p, foot.adjusted(0.7, 0.7, -0.7, -0.7), h * 0.04,
                Diagonal(foot, lit ? QColor(230, 233, 240) : QColor(226, 226, 228),
                         lit ? QColor(160, 166, 178) : QColor(200, 200, 202)));

    FillRounded(p, body, w * 0.1, outline);
    FillRounded(p, body.adjusted(0.8, 0.8, -0.8, -0.8), w * 0.08,
                Diagonal(body, lit ? QColor(244, 246, 250) : QColor(232, 232, 232),
                         lit ? QColor(168, 174, 188) : QColor(202, 202, 204)));

    // The lower margin is wider than the upper one, 13% against 9% of the height, to leave a strip
    // for the lamp. The lamp's centre at 6.5% lies in the middle of that strip.
    const QRectF screen = body.adjusted(w * 0.11, h * 0.09, -w * 0.11, -h * 0.13);
    FillRounded(p, screen, w * 0.04, outline);
    QLinearGradient glass(screen.topLeft(), screen.bottomLeft());
    glass.setColorAt(0, lit ? QColor(96, 164, 255) : QColor(184, 186, 190));
    glass.setColorAt(1, lit ? QColor(22, 56, 168) : QColor(156, 158, 162));
    const QRectF pane = screen.adjusted(0.7, 0.7, -0.7, -0.7);
    FillRounded(p, pane, w * 0.03, glass);

    // Glare across the upper left of the glass.
    QPainterPath glare;
    glare.moveTo(pane.topLeft());
    glare.lineTo(pane.left() + pane.width() * 0.55, pane.top());
    glare.lineTo(pane.left(), pane.top() + pane.height() * 0.75);
    glare.closeSubpath();
    p.fillPath(glare, QColor(255, 255, 255, lit ? 70 : 40));

    if (lit)
        FillCircle(p, QPointF(body.right() - w * 0.14, body.bottom() - h * 0.065), w * 0.035,
                   QColor(60, 220, 90));
}

// A die seen from above a corner: the top shows one pip, the left two, the right three, as on a
// real die. Greyed before a colour's first throw; lit, with its one pip red, when the colour may throw.
void DrawCube(QPainter& p, Tone tone) {
    const bool lit = tone == Tone::Lit;
    // The corners are fixed in 32 x 32 icon coordinates. The six outer ones form the hexagon, and
    // `middle` is the near corner where the three faces meet.
    const QPointF top(16, 1.8), upperLeft(3.6, 8.6), upperRight(28.4, 8.6), middle(16, 15.4),
        lowerLeft(3.6, 23.2), lowerRight(28.4, 23.2), bottom(16, 30.2);
    struct Face {
        QPointF origin, across, down; // the unit square's corners (0,0), (1,0), (0,1)
        QColor from, to;
        int pips;
    };
    const std::array<Face, 3> faces{{
        {upperLeft, top, middle, lit ? QColor(255, 255, 255) : QColor(236, 236, 238),
         lit ? QColor(238, 238, 244) : QColor(220, 220, 222), 1},
        {upperLeft, middle, lowerLeft, lit ? QColor(234, 234, 240) : QColor(214, 214, 216),
         lit ? QColor(204, 204, 214) : QColor(196, 196, 198), 2},
        {middle, upperRight, bottom, lit ? QColor(214, 214, 222) : QColor(200, 200, 202),
         lit ? QColor(178, 178, 190) : QColor(178, 178, 180), 3},
    }};
    // The glow goes down first so that the cube hides its centre. Its alpha is constant up to 60%
    // of the radius and reaches zero at 16, the edge of the icon.
    if (lit) {
        QRadialGradient glow(QPointF(16, 16), 16);
        glow.setColorAt(0.6, QColor(255, 60, 40, 110));
        glow.setColorAt(1, QColor(255, 60, 40, 0));
        FillCircle(p, QPointF(16, 16), 16, glow);
    }
    // The hexagon serves twice, shifted as the shadow under the faces and in place as the rim over
    // them.
    QPainterPath outline;
    outline.moveTo(top);
    for (const QPointF& corner : {upperRight, lowerRight, bottom, lowerLeft, upperLeft})
        outline.lineTo(corner);
    outline.closeSubpath();
    p.fillPath(outline.translated(0.6, 0.9), QColor(0, 0, 0, lit ? 70 : 40));
    for (const Face& face : faces) {
        // The matrix sends (0,0), (1,0) and (0,1) to origin, across and down; the fourth corner
        // follows from these. For the top face the centre (0.5, 0.5) becomes (3.6 + 6.2 + 6.2, 8.6
        // - 3.4 + 3.4) = (16, 8.6).
        const QTransform onto(face.across.x() - face.origin.x(), face.across.y() - face.origin.y(),
                              face.down.x() - face.origin.x(), face.down.y() - face.origin.y(),
                              face.origin.x(), face.origin.y());
        QPainterPath square;
        square.addRect(QRectF(0, 0, 1, 1));
        const QPainterPath shape = onto.map(square);
        p.fillPath(shape, Diagonal(shape.boundingRect(), face.from, face.to));
        // The pips go through the same transform as the face, so the circles become ellipses that
        // lie flat on it.
        for (const QPointF& place : PipPlaces(face.pips)) {
            QPainterPath pip;
            const qreal radius = face.pips == 1 ? 0.17 : 0.12;
            pip.addEllipse(place, radius, radius);
            const bool red = lit && face.pips == 1;
            p.fillPath(onto.map(pip), red   ? QColor(214, 28, 24)
                                      : lit ? QColor(24, 24, 28)
                                            : QColor(140, 140, 146));
        }
    }
    // The edges come last because they cover the borders of the fills, where neighbouring faces
    // meet.
    p.setPen(QPen(lit ? QColor(72, 72, 80) : QColor(150, 150, 156), 1.0, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.drawLine(upperLeft, middle);
    p.drawLine(middle, upperRight);
    p.drawLine(middle, bottom);
    p.setPen(Qt::NoPen);
}

} // namespace

void DrawDie(QPainter& p, QRectF box, int d, Tone tone) {
    const bool lit = tone == Tone::Lit;
    const qreal radius = box.width() * 0.2;
    FillRounded(p, box.translated(0.7, 1.0), radius, QColor(0, 0, 0, lit ? 70 : 35));
    FillRounded(p, box, radius, lit ? QColor(72, 72, 78) : QColor(170, 170, 174));
    FillRounded(p, box.adjusted(0.9, 0.9, -0.9, -0.9), radius * 0.9,
                Diagonal(box, lit ? QColor(255, 255, 255) : QColor(236, 236, 236),
                         lit ? QColor(206, 206, 214) : QColor(204, 204, 206)));

    const qreal pip = box.width() * 0.095;
    for (const QPointF& place : PipPlaces(d)) {
        const QPointF at(box.left() + place.x() * box.width(), box.top() + place.y() * box.height());
        // The focal point lies up and to the left of the pip's centre but inside its radius, so
        // the lighter colour appears off centre.
        QRadialGradient gradient(at, pip, at - QPointF(pip * 0.4, pip * 0.4));
        gradient.setColorAt(0, lit ? QColor(80, 80, 86) : QColor(138, 138, 142));
        gradient.setColorAt(1, lit ? QColor(8, 8, 10) : QColor(104, 104, 108));
        FillCircle(p, at, pip, gradient);
    }
}

// This and DrawPersonTurn fix the tone, so that each can stand in the catalogue as a painting
// without a lambda.
void DrawPersonIdle(QPainter& p) {
    DrawCube(p, Tone::Greyed);
}

void DrawPersonTurn(QPainter& p) {
    DrawCube(p, Tone::Lit);
}

void DrawComputer(QPainter& p, Tone tone) {
    DrawMonitor(p, QRectF(1, 2, 30, 28), tone);
}

void DrawPersonDie(QPainter& p, int d, Tone tone) {
    DrawDie(p, QRectF(2, 2, 27.5, 27.5), d, tone);
}

void DrawComputerDie(QPainter& p, int d, Tone tone) {
    // The symbol sits clear of the corner pip so that it never reads as part of the face.
    DrawDie(p, QRectF(0.6, 0.6, 21.6, 21.6), d, tone);
    // The monitor is painted over the die's lower right corner. The nearest pip is centred at 0.6
    // + 0.75 * 21.6 = 16.8 with a radius of about 2.05, so it ends at 18.85, short of the
    // monitor's left edge at 19.6.
    DrawMonitor(p, QRectF(19.6, 20, 12, 11.6), tone);
}

} // namespace tavo::res
