// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every image the build draws: its number, size, painting and, for board bitmaps, its mask.
#pragma once

#include "canvas.h"

#include <QPainterPath>
#include <QSize>

#include <vector>

namespace tavo::res {

struct Silhouette {
    int maskId;
    QSize size;
    QPainterPath outline;
};

struct Picture {
    int id;
    QSize size;
    Painting painting;
    int maskId = 0; // 0: drawn with its own alpha, no mask
};

const std::vector<Silhouette>& Silhouettes();
const std::vector<Picture>& Pictures();

} // namespace tavo::res
