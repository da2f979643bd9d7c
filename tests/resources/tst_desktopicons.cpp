// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon as the desktop's icon theme gets it: every size, and a scalable one that
// draws the same picture.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

namespace {

const QDir kThemeDir(QStringLiteral(TAVO_ICON_THEME_DIR));

// Share of the pixels that are mostly opaque.
double Coverage(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) >= 128;
    return double(covered) / (image.width() * image.height());
}

// Mean difference of the colour channels, 0..255, both images premultiplied onto nothing.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

} // namespace

class TestDesktopIcons : public QObject {
    Q_OBJECT

private slots:
    void pixelSizes_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    // Each size is drawn for itself, filling its square like the window's icon does.
    void pixelSizes() {
        QFETCH(int, size);
        const QImage icon(kThemeDir.filePath(QStringLiteral("%1x%1/apps/tavo.png").arg(size)));
        QVERIFY2(!icon.isNull(), "missing or unreadable");
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        QVERIFY2(Coverage(icon) > 0.8, "the board does not fill the icon");
        QVERIFY2(Coverage(icon) < 1.0, "the corners are not rounded off");
    }

    // The scalable icon is the same drawing: rendered at 256 px it matches the 256 px picture.
    void scalableMatchesPixels() {
        QSvgRenderer svg(kThemeDir.filePath(QStringLiteral("scalable/apps/tavo.svg")));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(0, 0, 32, 32));
        QImage rendered(256, 256, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        QPainter painter(&rendered);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QImage pixels = QImage(kThemeDir.filePath(QStringLiteral("256x256/apps/tavo.png")))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(MeanDifference(rendered, pixels) < 1.0,
                 qPrintable(QStringLiteral("mean difference %1").arg(MeanDifference(rendered, pixels))));
    }
};

QTEST_GUILESS_MAIN(TestDesktopIcons)
#include "tst_desktopicons.moc"
