// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the four players and the marks that tell them apart without colour.
#include "palette.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tavo::res {

namespace {

// Builds each mark as a path in the caller's coordinates and fills it with the brush already set
// on the painter; a separate helper blends two colours channel by channel. The star's outline
// alternates ten points between two radii, 36 degrees apart, and starts straight up because y
// grows downwards.
QPainterPath Star(QPointF centre, qreal outer, qreal inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point = centre + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

void DrawMark(QPainter& p, Mark mark, QPointF centre, qreal size) {
    const qreal r = size / 2;
    QPainterPath path;
    switch (mark) {
    case Mark::Ring:
        path.addEllipse(centre, r, r);
        // The path's default odd-even fill leaves this inner ellipse empty, which makes the ring.
        path.addEllipse(centre, r * 0.55, r * 0.55);
        break;
    case Mark::Dot:
        path.addEllipse(centre, r * 0.48, r * 0.48);
        break;
    case Mark::Star:
        path = Star(centre, r * 1.05, r * 0.45);
        break;
    case Mark::Square:
        path.addRoundedRect(QRectF(centre - QPointF(r * 0.8, r * 0.8), QSizeF(r * 1.6, r * 1.6)), r * 0.15,
                            r * 0.15);
        break;
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.drawPath(path);
    p.restore();
}

QColor Mix(const QColor& a, const QColor& b, qreal amount) {
    // Rounds to the nearest step: from 200 to 28 with amount 0.25 gives 157. Amounts outside 0 to
    // 1 extrapolate and can leave the channel range.
    const auto lerp = [amount](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * amount)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

} // namespace tavo::res
