// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The die button faces: dice, the computer symbol and the turn markers.
#include "dice.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <vector>

namespace tavo::res {

namespace {

// Pip places on a unit face for the die d.
std::vector<QPointF> PipPlaces(int d) {
    constexpr qreal a = 0.25;
    constexpr qreal m = 0.5;
    constexpr qreal b = 0.75;
    switch (d) {
    case 1:
        return {{m, m}};
    case 2:
        return {{b, a}, {a, b}};
    case 3:
        return {{b, a}, {m, m}, {a, b}};
    case 4:
        return {{a, a}, {b, a}, {a, b}, {b, b}};
    case 5:
        return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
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
    const QRectF body(box.left(), box.top(), w, h * 0.76);
    const QRectF foot(box.left() + w * 0.2, box.top() + h * 0.88, w * 0.6, h * 0.12);
    const QRectF neck(box.left() + w * 0.4, body.bottom() - 1, w * 0.2, foot.top() - body.bottom() + 1.5);

    FillRounded(p, neck, 0, lit ? QColor(150, 156, 168) : QColor(196, 196, 198));
    FillRounded(p, foot, h * 0.05, outline);
    FillRounded(p, foot.adjusted(0.7, 0.7, -0.7, -0.7), h * 0.04,
                Diagonal(foot, lit ? QColor(230, 233, 240) : QColor(226, 226, 228),
                         lit ? QColor(160, 166, 178) : QColor(200, 200, 202)));

    FillRounded(p, body, w * 0.1, outline);
    FillRounded(p, body.adjusted(0.8, 0.8, -0.8, -0.8), w * 0.08,
                Diagonal(body, lit ? QColor(244, 246, 250) : QColor(232, 232, 232),
                         lit ? QColor(168, 174, 188) : QColor(202, 202, 204)));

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

// Concentric grooves, as of a target painted in grey.
void DrawRings(QPainter& p, const QColor& tone) {
    const QPointF centre(16, 16);
    p.setBrush(Qt::NoBrush);
    for (const qreal r : {13.5, 8.8}) {
        p.setPen(QPen(Mix(tone, Qt::white, 0.55), 2.6));
        p.drawEllipse(centre + QPointF(0.5, 0.6), r, r);
        p.setPen(QPen(tone, 2.2));
        p.drawEllipse(centre, r, r);
    }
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
        QRadialGradient gradient(at, pip, at - QPointF(pip * 0.4, pip * 0.4));
        gradient.setColorAt(0, lit ? QColor(80, 80, 86) : QColor(138, 138, 142));
        gradient.setColorAt(1, lit ? QColor(8, 8, 10) : QColor(104, 104, 108));
        FillCircle(p, at, pip, gradient);
    }
}

void DrawPersonIdle(QPainter& p) {
    DrawRings(p, QColor(112, 112, 120));
    FillCircle(p, QPointF(16, 16), 3.2, QColor(112, 112, 120));
}

void DrawPersonTurn(QPainter& p) {
    DrawRings(p, QColor(150, 150, 158));
    const QPointF centre(16, 16);
    QRadialGradient glow(centre, 12);
    glow.setColorAt(0.55, QColor(255, 60, 40, 120));
    glow.setColorAt(1, QColor(255, 60, 40, 0));
    FillCircle(p, centre, 12, glow);
    FillCircle(p, centre, 8, QColor(120, 8, 8));
    QRadialGradient dot(centre, 7.3, centre - QPointF(2.6, 2.8));
    dot.setColorAt(0, QColor(255, 150, 130));
    dot.setColorAt(0.45, QColor(228, 34, 28));
    dot.setColorAt(1, QColor(150, 12, 10));
    FillCircle(p, centre, 7.3, dot);
    QRadialGradient gloss(centre - QPointF(2.4, 3), 3.4);
    gloss.setColorAt(0, QColor(255, 255, 255, 190));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    FillCircle(p, centre - QPointF(2.4, 3), 3.4, gloss);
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
    DrawMonitor(p, QRectF(19.6, 20, 12, 11.6), tone);
}

} // namespace tavo::res
