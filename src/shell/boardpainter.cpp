// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board with image and mask, as on a plain bitmap surface.
#include "shell/boardpainter.h"

#include "game/board.h"
#include "game/imageids.h"
#include "resources/resourceids.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSize>

#include <algorithm>
#include <vector>

namespace tavo {

// Works out how large the board may grow and paints its fields and pieces by combining a mask and
// a picture with raster operations. Drawing passes from the board's layers through DrawField,
// which finds the position, to Blit, which skips what the paint does not expose and fetches both
// images from a cache. That cache holds one scale at a time and is filled on demand or from a
// background decoding started beforehand. Fields must be drawn before pieces, since each drawing
// covers what lies beneath its shape.
double BoardScale(QSize area, bool panelVisible) {
    const double wide = static_cast<double>(area.width() - (panelVisible ? kPanelKeeps : 0)) / kBoardWidth;
    const double high = static_cast<double>(area.height()) / kBoardHeight;
    // The tighter direction wins. With the panel, an area of 1276 by 660 allows (1276 - 424) / 426
    // = 2 across and 660 / 440 = 1.5 down, so 1.5; an area too small for the board still gives 1.
    return std::max(1.0, std::min(wide, high));
}

// The cache is keyed by image id alone, so pictures of the old scale must go or they would be
// served for the new one. A decoding still running is left alone; TakePreloaded compares its
// scale.
void CBoardPainter::SetScale(int scale) {
    if (scale != m_scale)
        m_images.clear();
    m_scale = scale;
}

void CBoardPainter::Preload(int scale) {
    std::vector<int> ids{bmp::kEmptyTrack, bmp::kTrackMask, bmp::kSmallMask, bmp::kCentre, bmp::kCentreMask};
    for (int c = 0; c < kColours; ++c)
        for (int first : {bmp::kStartField, bmp::kEmptyHouse, bmp::kHousePiece, bmp::kTrackPiece})
            ids.push_back(first + c);
    std::vector<QString> paths;
    for (int id : ids)
        paths.push_back(res::ResourcePath(id, scale));
    m_preloadScale = scale;
    // The thread works on its own copies of ids and paths and touches no member, so it needs no
    // lock. It yields QImage because QPixmap belongs to the GUI thread. Replacing or destroying an
    // unfinished future from std::async waits for its thread.
    m_preloading = std::async(std::launch::async, [ids, paths] {
        std::map<int, QImage> images;
        for (std::size_t i = 0; i < ids.size(); ++i)
            images.emplace(ids[i], QImage(paths[i]));
        return images;
    });
}

void CBoardPainter::TakePreloaded() {
    // Waits if the decoding is not finished. get() also leaves the future invalid, so Image comes
    // here once for each Preload, even when the result is then dropped for its scale.
    auto images = m_preloading.get();
    if (m_preloadScale != m_scale)
        return;
    for (auto& [id, image] : images)
        if (!image.isNull())
            m_images.try_emplace(id, QPixmap::fromImage(std::move(image)));
}

// The reference stays good while further images are added, as a std::map does not move its
// entries; Blit relies on this when it holds two at once. Clearing the cache in SetScale ends it.
const QPixmap& CBoardPainter::Image(int id) {
    if (m_preloading.valid())
        TakePreloaded();
    auto found = m_images.find(id);
    if (found == m_images.end())
        found = m_images.emplace(id, QPixmap(res::ResourcePath(id, m_scale))).first;
    return found->second;
}

bool CBoardPainter::Exposed(QPainter& painter, const QRectF& target) {
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion exposed = engine ? engine->systemClip() : QRegion();
    // The system clip is in device pixels; a pixel more on each side for rounding.
    return exposed.isEmpty() ||
           exposed.intersects(
               painter.deviceTransform().mapRect(target).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void CBoardPainter::Blit(QPainter& painter, QPoint at, int image, int mask, QRect source) {
    const QRectF target(at, source.size());
    // A paint of a strip or one field need not pass the whole board through the raster operations.
    if (!Exposed(painter, target))
        return;
    const QPixmap& maskImage = Image(mask);
    const QPixmap& picture = Image(image);
    // Source rectangles are given at scale 1: at scale 2 the centre's 50 by 50 reads 100 by 100
    // image pixels into the same 50 by 50 target.
    const QRectF deviceSource(source.topLeft() * m_scale, source.size() * m_scale);
    painter.save();
    // Smoothing would mix neighbouring mask pixels into values between all ones and all zeros, and
    // the bitwise operations would then give wrong colours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Where the mask is 0, AND clears the surface and XOR then sets the picture's pixel; where the
    // mask is all ones and the picture 0, both steps leave the surface as it was. The order cannot
    // be swapped.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawPixmap(target, maskImage, deviceSource);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawPixmap(target, picture, deviceSource);
    painter.restore();
}

void CBoardPainter::DrawField(QPainter& painter, int field, int image, int mask) {
    const auto corner = g_fieldXY[field];
    if (!corner)
        return;
    // The mask, not the field, decides the size, so a caller must pair the small mask with house
    // and goal fields and the track mask with the track.
    const int size = mask == bmp::kTrackMask ? kTrackImageSize : kSmallImageSize;
    Blit(painter, {corner->x, corner->y}, image, mask, QRect(0, 0, size, size));
}

void CBoardPainter::DrawCentre(QPainter& painter) {
    Blit(painter, {182, 188}, bmp::kCentre, bmp::kCentreMask, QRect(0, 0, 50, 50));
}

void CBoardPainter::DrawBoard(QPainter& painter, const CCellStore& cells,
                              const std::array<bool, 4>& finished) {
    DrawFields(painter);
    DrawPieces(painter, cells, finished);
}

void CBoardPainter::DrawFields(QPainter& painter) {
    for (int n = 1; n <= kTrackFields; ++n)
        DrawField(painter, n, bmp::kEmptyTrack, bmp::kTrackMask);
    // Drawn over the plain track fields of the loop before, so this loop has to come second.
    for (int c = 0; c < kColours; ++c)
        DrawField(painter, StartField(c), bmp::kStartField + c, bmp::kTrackMask);
    static constexpr std::array<int, 4> kOrder{kRed, kGreen, kYellow, kBlue};
    for (int c : kOrder)
        for (int k = 0; k < 4; ++k)
            DrawField(painter, HouseSlot(c, k), bmp::kEmptyHouse + c, bmp::kSmallMask);
    for (int c : kOrder)
        for (int k = 1; k <= 4; ++k)
            DrawField(painter, GoalField(c, k), bmp::kEmptyHouse + c, bmp::kSmallMask);
}

void CBoardPainter::DrawPieces(QPainter& painter, const CCellStore& cells,
                               const std::array<bool, 4>& finished) {
    for (int c = 0; c < kColours; ++c) {
        for (int k = 0; k < 4; ++k) {
            // Position 0 means the house, and piece k then goes to slot k. A position that is
            // neither 0, a goal field of this colour nor a track field draws nothing.
            const int p = cells.Piece(c, k);
            if (p == 0)
                DrawField(painter, HouseSlot(c, k), bmp::kHousePiece + c, bmp::kSmallMask);
            else if (IsGoalField(c, p))
                DrawField(painter, p, bmp::kHousePiece + c, bmp::kSmallMask);
            else if (IsTrackField(p))
                DrawField(painter, p, bmp::kTrackPiece + c, bmp::kTrackMask);
            // The flag alone decides here: all four goal fields show a piece, whatever the cells
            // say about them.
            if (finished[static_cast<std::size_t>(c)])
                for (int g = 1; g <= 4; ++g)
                    DrawField(painter, GoalField(c, g), bmp::kHousePiece + c, bmp::kSmallMask);
        }
    }
}

} // namespace tavo
