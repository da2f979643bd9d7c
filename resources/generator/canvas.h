// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Painting at 1x and 2x, and the binary image/mask pairs for AND/XOR drawing.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QSize>

#include <functional>

namespace tavo::res {

// Draws in 1x pixel coordinates; the painter is already scaled for 2x.
using Painting = std::function<void(QPainter&)>;

// A transparent premultiplied image of `size` x `scale` with the painting on it, antialiased.
QImage Paint(QSize size, int scale, const Painting& painting);

// The painting of `size` stretched onto `pixels`, for sizes that are no whole multiple of it.
QImage PaintStretched(QSize size, QSize pixels, const Painting& painting);

// Which pixels the silhouette covers, decided once per pixel: 255 covered, 0 not.
QImage Coverage(QSize size, int scale, const QPainterPath& silhouette);

// Black where covered, white elsewhere.
QImage MaskFromCoverage(const QImage& coverage);

// Opaque where covered, exact black elsewhere, never exact black where covered.
QImage MaskedFromCoverage(const QImage& painted, const QImage& coverage);

} // namespace tavo::res
