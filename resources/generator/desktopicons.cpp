// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon for the desktop's icon theme: the usual pixel sizes and a scalable one.
#include "desktopicons.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace tavo::res {

namespace {

// The sizes desktops ask the hicolor theme for, from panel and menu up to the software centre.
constexpr int kPixelSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool MakeFolderFor(const QString& path) {
    if (QDir().mkpath(QFileInfo(path).path()))
        return true;
    std::fprintf(stderr, "cannot create the folder of %s\n", qPrintable(path));
    return false;
}

bool WriteSvg(const QString& path, QSize size, const Painting& painting) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("TAVO"));
    svg.setDescription(QStringLiteral("The board of TAVO with a piece of each colour in its corner"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Without an application the default font has no size, which would be written as -1.
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    painting(painter);
    return painter.end();
}

} // namespace

bool WriteDesktopIcons(const QDir& out, const QString& name, QSize size, const Painting& painting) {
    for (const int pixels : kPixelSizes) {
        const QString path = out.filePath(QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(pixels).arg(name));
        if (!MakeFolderFor(path))
            return false;
        if (!PaintStretched(size, QSize(pixels, pixels), painting).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    const QString svgPath = out.filePath(QStringLiteral("hicolor/scalable/apps/%1.svg").arg(name));
    if (!MakeFolderFor(svgPath))
        return false;
    if (!WriteSvg(svgPath, size, painting) || QFileInfo(svgPath).size() == 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svgPath));
        return false;
    }
    return true;
}

} // namespace tavo::res
