// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every bitmap, icon and the cursor at 1x and 2x into a folder, with a .qrc that lists them,
// and the application icon for the desktop's icon theme beside them.
#include "catalogue.h"
#include "desktopicons.h"
#include "resources/resourceids.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>
#include <map>

namespace {

// Renders the catalogue into the output folder, one pass per scale, and collects the relative file
// names for images.qrc. Within a pass the silhouettes come first, because masked pictures are cut
// with the same coverage their mask was made from. The first failure ends the run with 1, leaving
// earlier files in place and no new images.qrc.
constexpr int kScales[] = {1, 2};

bool Save(const QDir& out, int id, int scale, const QImage& image) {
    const QString path = out.filePath(tavo::res::ResourceFile(id, scale));
    // The resource name may contain folders, so the parent is created first.
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteQrc(const QDir& out, const QStringList& files) {
    QFile file(out.filePath(QStringLiteral("images.qrc")));
    // No message here; main reports the failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream << "<RCC>\n  <qresource prefix=\"/res\">\n";
    for (const QString& name : files)
        stream << "    <file>" << name << "</file>\n";
    stream << "  </qresource>\n</RCC>\n";
    return stream.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tavo::res;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QStringList files;
    for (const int scale : kScales) {
        // Coverage depends on the scale, so each pass starts with an empty map.
        std::map<int, QImage> coverage;
        for (const Silhouette& s : Silhouettes()) {
            coverage[s.maskId] = Coverage(s.size, scale, s.outline);
            if (!Save(out, s.maskId, scale, MaskFromCoverage(coverage[s.maskId])))
                return 1;
            files << ResourceFile(s.maskId, scale);
        }
        for (const Picture& picture : Pictures()) {
            QImage image = Paint(picture.size, scale, picture.painting);
            // at() throws if a picture names a mask that Silhouettes() lacks.
            if (picture.maskId)
                image = MaskedFromCoverage(image, coverage.at(picture.maskId));
            if (!Save(out, picture.id, scale, image))
                return 1;
            files << ResourceFile(picture.id, scale);
        }
    }
    // The desktop sizes are painted afresh from the callback, not enlarged from the saved PNG.
    for (const Picture& picture : Pictures())
        if (picture.id == kIconApplication &&
            !WriteDesktopIcons(out, QStringLiteral("tavo"), picture.size, picture.painting))
            return 1;
    if (!WriteQrc(out, files)) {
        std::fprintf(stderr, "cannot write images.qrc\n");
        return 1;
    }
    return 0;
}
