// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon, the link cursor and the pictures of the public server list.
#include "chrome.h"

#include "board.h"
#include "palette.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace tavo::res {

namespace {

QPainterPath Rounded(QRectF box, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

void DrawStatusSquare(QPainter& p, QRectF box, const QColor& colour) {
    const qreal radius = box.width() * 0.2;
    p.fillPath(Rounded(box, radius), Mix(colour, Qt::black, 0.45));
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, Mix(colour, Qt::white, 0.5));
    gradient.setColorAt(0.5, colour);
    gradient.setColorAt(1, Mix(colour, Qt::black, 0.2));
    p.fillPath(Rounded(box.adjusted(0.8, 0.8, -0.8, -0.8), radius * 0.7), gradient);
}

// The hand as one outline: index finger up, three fingers folded, thumb to the left.
QPainterPath Hand() {
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8.0, 0.5, 5.0, 18), 2.5, 2.5);    // index finger
    hand.addRoundedRect(QRectF(12.6, 7.6, 4.8, 10), 2.4, 2.4);   // middle finger
    hand.addRoundedRect(QRectF(17.0, 8.6, 4.8, 9.5), 2.4, 2.4);  // ring finger
    hand.addRoundedRect(QRectF(21.4, 10.4, 4.4, 8.6), 2.2, 2.2); // little finger
    hand.addRoundedRect(QRectF(8.0, 14.5, 17.8, 12.5), 4, 4);    // palm
    QPainterPath thumb;
    thumb.moveTo(9.0, 17.6);
    thumb.lineTo(5.8, 14.6);
    thumb.cubicTo(3.6, 12.6, 0.9, 15.2, 2.9, 17.6);
    thumb.lineTo(8.6, 25.4);
    thumb.closeSubpath();
    return hand.united(thumb).simplified();
}

} // namespace

QColor LockedColour() {
    return kPlayers[0].base;
}

QColor OpenColour() {
    return kPlayers[3].base;
}

QColor RegisteredColour() {
    return kPlayers[1].base;
}

void DrawServerStatusStrip(QPainter& p) {
    const QColor colours[3] = {LockedColour(), OpenColour(), RegisteredColour()};
    for (int i = 0; i < 3; ++i)
        DrawStatusSquare(p, QRectF(12 * i + 1.5, 2, 9, 9), colours[i]);
}

void DrawLegend(QPainter& p, const QColor& colour) {
    DrawStatusSquare(p, QRectF(0, 0, 8, 8), colour);
}

void DrawApplicationIcon(QPainter& p) {
    const QRectF board(1, 1, 30, 30);
    p.fillPath(Rounded(board, 6), QColor(150, 88, 8));
    QLinearGradient wood(board.topLeft(), board.bottomRight());
    wood.setColorAt(0, QColor(255, 226, 120));
    wood.setColorAt(1, QColor(236, 160, 24));
    p.fillPath(Rounded(board.adjusted(1, 1, -1, -1), 5), wood);

    QPainterPath cross = Rounded(QRectF(11.5, 3.5, 9, 25), 2).united(Rounded(QRectF(3.5, 11.5, 25, 9), 2));
    p.fillPath(cross, QColor(170, 120, 60));
    p.fillPath(Rounded(QRectF(12.3, 4.3, 7.4, 23.4), 1.5).united(Rounded(QRectF(4.3, 12.3, 23.4, 7.4), 1.5)),
               QColor(252, 244, 222));

    // Each colour at its own corner of the board, red at the bottom left.
    const QPointF corners[4] = {{7.2, 24.8}, {7.2, 7.2}, {24.8, 7.2}, {24.8, 24.8}};
    for (int c = 0; c < 4; ++c)
        DrawPiece(p, kPlayers[static_cast<std::size_t>(c)], corners[c], 4.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 184, 48));
    p.drawEllipse(QPointF(16, 16), 2.6, 2.6);
}

void DrawHandCursor(QPainter& p) {
    const QPen outline(QColor(0, 0, 0), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawPath(Hand());
    // Creases between the folded fingers.
    p.setPen(QPen(QColor(0, 0, 0), 0.8, Qt::SolidLine, Qt::RoundCap));
    for (const qreal x : {12.8, 17.2, 21.6})
        p.drawLine(QPointF(x, 12.5), QPointF(x, 16.5));
    // The cuff overlaps the wrist so that the two read as one.
    p.setPen(outline);
    p.setBrush(QColor(220, 226, 240));
    p.drawRoundedRect(QRectF(10.0, 25.5, 13.8, 5.5), 1, 1);
}

} // namespace tavo::res
