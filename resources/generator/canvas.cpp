// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting at 1x and 2x, and the binary image/mask pairs for AND/XOR drawing.
#include "canvas.h"

#include <QPainter>

namespace tavo::res {

// The painting works in units of size at every scale: 35 x 35 at scale 2 fills 70 x 70 pixels,
// drawn at that resolution and not enlarged afterwards.
QImage Paint(QSize size, int scale, const Painting& painting) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    painting(painter);
    return image;
}

QImage PaintStretched(QSize size, QSize pixels, const Painting& painting) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each axis has its own factor, so a circle may become an ellipse. Without qreal, 50 / 35
    // would be cut to 1.
    painter.scale(qreal(pixels.width()) / size.width(), qreal(pixels.height()) / size.height());
    painting(painter);
    return image;
}

// The alpha of a white fill measures how much of a pixel is covered. Smooth edges become a hard
// choice: 127 gives 0, 128 gives 255.
QImage Coverage(QSize size, int scale, const QPainterPath& silhouette) {
    const QImage drawn = Paint(size, scale, [&](QPainter& p) { p.fillPath(silhouette, Qt::white); });
    QImage coverage(drawn.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        uchar* out = coverage.scanLine(y);
        for (int x = 0; x < drawn.width(); ++x)
            out[x] = qAlpha(in[x]) >= 128 ? 255 : 0;
    }
    return coverage;
}

// Under AND, white keeps the board and black clears it. XOR with the masked image then sets the
// colour where the board was cleared.
QImage MaskFromCoverage(const QImage& coverage) {
    QImage mask(coverage.size(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            out[x] = in[x] ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return mask;
}

// Both images must have the same size, as the loops run over the coverage and read painted at the
// same place.
QImage MaskedFromCoverage(const QImage& painted, const QImage& coverage) {
    // Undoes the premultiplication, which would darken the edges: red 128 at alpha 128 becomes 255
    // again.
    const QImage straight = painted.convertToFormat(QImage::Format_ARGB32);
    QImage image(coverage.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* covered = coverage.constScanLine(y);
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!covered[x]) {
                // XOR with black changes nothing, so the board stays as it was outside the shape.
                out[x] = qRgb(0, 0, 0);
                continue;
            }
            // The edge keeps its own colour at full strength: the board behind it is not known here.
            const QRgb c = in[x];
            const bool black = qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0;
            // Exact black would make the image disagree with its mask about what is opaque.
            out[x] = black ? qRgb(1, 1, 1) : qRgb(qRed(c), qGreen(c), qBlue(c));
        }
    }
    return image;
}

} // namespace tavo::res
