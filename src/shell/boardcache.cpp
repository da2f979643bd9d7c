// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's unchanging layer, drawn once and copied.
#include "shell/boardcache.h"

#include <QPaintEngine>
#include <QPainter>

namespace tavo {

bool CBoardCache::Key::operator==(const Key& other) const {
    // Exact comparisons: the same doubles make the same pixels, nearly the same ones need not.
    const QTransform& a = toDevice;
    const QTransform& b = other.toDevice;
    return format == other.format && a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() &&
           a.m22() == b.m22() && a.dx() == b.dx() && a.dy() == b.dy() && area == other.area &&
           fill == other.fill && boardScale == other.boardScale && imageScale == other.imageScale &&
           background == other.background;
}

CBoardCache::Key CBoardCache::MakeKey(const QImage& device, const QTransform& toDevice, const QRectF& area,
                                      QColor fill, double boardScale, int imageScale, qint64 background) {
    Key key;
    if (fill.alpha() != 255 || toDevice.type() > QTransform::TxScale)
        return key;
    key.format = device.format();
    key.toDevice = toDevice;
    key.area = area;
    key.fill = fill.rgba();
    key.boardScale = boardScale;
    key.imageScale = imageScale;
    key.background = background;
    return key;
}

void CBoardCache::Prepare(const Key& key, const Draw& draw) {
    m_key = key;
    m_pixels = key.toDevice.mapRect(key.area).toAlignedRect();
    // From the device's origin, so that the layer is drawn through the paint's own transform: the
    // same doubles, the same rounding, the same pixels.
    m_image = QImage(m_pixels.right() + 1, m_pixels.bottom() + 1, key.format);
    m_image.fill(QColor::fromRgba(key.fill));
    QPainter painter(&m_image);
    painter.setWorldTransform(key.toDevice);
    draw(painter);
}

void CBoardCache::Copy(QPainter& painter) const {
    // Only what the paint exposes (the system clip, in the device's pixels): a field's paint copies
    // the field, not the board through a clip.
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion exposed =
        engine && !engine->systemClip().isEmpty() ? engine->systemClip() & m_pixels : QRegion(m_pixels);
    const QTransform toArea = m_key.toDevice.inverted();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : exposed)
        painter.drawImage(toArea.mapRect(QRectF(rect)), m_image, QRectF(rect));
    painter.restore();
}

void CBoardCache::Clear() {
    m_key = Key();
    m_image = QImage();
}

} // namespace tavo
