// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What no move changes on the board, kept in the window's own pixels.
#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <functional>

class QPainter;

namespace tavo {

// The layer under the pieces (background, centre picture, empty fields) drawn once into an image of
// the backing store's format, through the very transform a paint of the area has, and copied on
// paint: the hundred fields then pass through the raster operations once per size, not once per
// frame. Drawn before the window is mapped, it keeps that work out of the first frame.
class CBoardCache {
public:
    // Everything the layer's pixels depend on; a paint with another copies nothing.
    struct Key {
        QImage::Format format = QImage::Format_Invalid;
        // From the area's coordinates to the device's pixels.
        QTransform toDevice;
        // The part of the area the layer covers, in the area's coordinates.
        QRectF area;
        QRgb fill = 0;
        // Whatever else the drawing reads (the board's scale, its images, the background picture).
        double boardScale = 0;
        int imageScale = 0;
        qint64 background = 0;

        bool operator==(const Key& other) const;
    };
    // Draws in the area's coordinates over the fill.
    using Draw = std::function<void(QPainter& painter)>;

    // The key of a paint onto `device` through `toDevice`; none (format invalid) where the layer
    // could not be told apart from a fresh paint (a fill that is not opaque, a transform that turns).
    static Key MakeKey(const QImage& device, const QTransform& toDevice, const QRectF& area, QColor fill,
                       double boardScale, int imageScale, qint64 background);

    const Key& CurrentKey() const { return m_key; }
    // What the layer covers on the device, in its pixels.
    QRect Pixels() const { return m_pixels; }
    void Prepare(const Key& key, const Draw& draw);
    // Copies the layer into a paint through the key's transform; the clip keeps it to what is exposed.
    void Copy(QPainter& painter) const;
    void Clear();

private:
    Key m_key;
    QImage m_image;
    // The layer's pixels on the device, in the device's coordinates (also the image's).
    QRect m_pixels;
};

} // namespace tavo
