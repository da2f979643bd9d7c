// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board: fields and pieces through their masks, the centre picture, the background.
#pragma once

#include "game/cells.h"

#include <QImage>
#include <QPixmap>

#include <array>
#include <future>
#include <map>

class QPainter;
class QSize;

namespace tavo {

// The board's own size, its status line included, at scale 1.
inline constexpr int kBoardWidth = 426;
inline constexpr int kBoardHeight = 440;
// What the right-hand panel keeps when the board grows: its width at the start size.
inline constexpr int kPanelKeeps = 424;
// The board grows uniformly into the space left of the panel, never below its own size.
double BoardScale(QSize area, bool panelVisible);

class CBoardPainter {
public:
    // `scale` 2 takes the double-size images, for screens with a device pixel ratio above 1.
    explicit CBoardPainter(int scale = 1) : m_scale(scale) {}

    // The image through its mask at the field's position: the mask by AND, then the image by XOR.
    void DrawField(QPainter& painter, int field, int image, int mask);
    // Every field, then every piece, from the cells; a finished colour fills its goal row.
    void DrawBoard(QPainter& painter, const CCellStore& cells, const std::array<bool, 4>& finished);
    // The fields as no piece stands on them: what no move changes.
    void DrawFields(QPainter& painter);
    // The pieces over the fields, and the goal rows of the finished colours.
    void DrawPieces(QPainter& painter, const CCellStore& cells, const std::array<bool, 4>& finished);
    int Scale() const { return m_scale; }
    // The centre picture at (182, 188); only its left 50 columns.
    void DrawCentre(QPainter& painter);

    void SetScale(int scale);
    // Decodes the board's images for a scale on a thread of their own, so that the first paint finds
    // them ready instead of decoding them while the window waits blank; a paint at another scale
    // decodes its own as before.
    void Preload(int scale);

private:
    void TakePreloaded();

    const QPixmap& Image(int id);
    void Blit(QPainter& painter, QPoint at, int image, int mask, QRect source);
    // Whether a rectangle of the board lies in what the paint exposes; everything when it exposes all.
    static bool Exposed(QPainter& painter, const QRectF& target);

    int m_scale;
    std::map<int, QPixmap> m_images;
    int m_preloadScale = 0;
    std::future<std::map<int, QImage>> m_preloading;
};

} // namespace tavo
