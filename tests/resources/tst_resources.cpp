// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn images as the program loads them: paths, sizes, masks, die faces and colour marks.
#include "resources/resourceids.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace tavo::res;

namespace {

// Loads the drawn images through ResourcePath at one and two times their size and examines sizes
// and single pixels. Load turns a picture into ARGB32, so the pixel helpers read the same layout
// whatever the file holds; a picture that cannot be read comes out as a null image. Tests with a
// _data partner run once for each row it adds and fetch the columns by name, so names and types
// must agree on both sides. The helpers keep no state, and no test depends on another.
QImage Load(int id, int scale) {
    return QImage(ResourcePath(id, scale)).convertToFormat(QImage::Format_ARGB32);
}

// Alpha is ignored, so a transparent pixel whose colour is stored as 0,0,0 counts as black too.
bool IsBlack(QRgb c) {
    return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0;
}

bool IsWhite(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

// Scans from the top and stops at the first pixel that is more than half opaque, so faint edge
// smoothing does not count. An image without such a pixel gives its height, one past the last row.
int TopOpaqueRow(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                return y;
    return image.height();
}

// A pip is a dark, grey, roughly round blob; the die's outline is dark too but hollow, and the screen
// of the computer symbol is dark but blue.
int CountPips(const QImage& icon) {
    // Only nearly opaque pixels enter the median, otherwise the transparent surroundings of the
    // die would shift it.
    std::vector<int> grey;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) >= 200)
                grey.push_back(qGray(icon.pixel(x, y)));
    std::nth_element(grey.begin(), grey.begin() + grey.size() / 2, grey.end());
    // The limit follows the icon's own brightness: a median grey of 200 gives 130, and a darker
    // face gets a lower limit.
    const int threshold = grey[grey.size() / 2] * 65 / 100;

    const auto dark = [&](int x, int y) {
        const QRgb c = icon.pixel(x, y);
        // The spread between strongest and weakest channel is 0 for pure grey. A dark blue such as
        // (20,40,120) has 100 and is left out.
        const int spread =
            std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
        return qAlpha(c) >= 200 && qGray(c) < threshold && spread < 40;
    };
    std::vector<bool> seen(static_cast<std::size_t>(icon.width() * icon.height()));
    const auto index = [&](int x, int y) { return static_cast<std::size_t>(y * icon.width() + x); };
    int pips = 0;
    for (int y0 = 0; y0 < icon.height(); ++y0) {
        for (int x0 = 0; x0 < icon.width(); ++x0) {
            if (seen[index(x0, y0)] || !dark(x0, y0))
                continue;
            // Flood fill with a stack of its own instead of recursion. It steps to the four direct
            // neighbours, so blobs that touch only at a corner stay separate.
            std::vector<QPoint> todo{{x0, y0}};
            seen[index(x0, y0)] = true;
            QRect box(x0, y0, 1, 1);
            int area = 0;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                ++area;
                box = box.united(QRect(p, QSize(1, 1)));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    // The bounds check must come first, because the index and the pixel are valid
                    // only inside the icon. Marking a pixel when it is pushed, not when it is
                    // popped, keeps it from entering the stack twice.
                    if (icon.rect().contains(n) && !seen[index(n.x(), n.y())] && dark(n.x(), n.y())) {
                        seen[index(n.x(), n.y())] = true;
                        todo.push_back(n);
                    }
                }
            }
            const double stretch =
                double(std::max(box.width(), box.height())) / std::min(box.width(), box.height());
            const double fill = double(area) / (box.width() * box.height());
            // The smallest area grows with the icon: 3 pixels at 32x32 (1500 >= 1024) and 9 at
            // 64x64 (4500 >= 4096). A disc fills about 0.78 of its box, while a one pixel wide
            // outline of 28x28 fills 108 of 784, about 0.14, and is dropped.
            if (area * 500 >= icon.width() * icon.height() && stretch <= 1.5 && fill >= 0.5)
                ++pips;
        }
    }
    return pips;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is not
// a test but fills the table for the slot of the same name.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void presentAtBothScales_data();
    void presentAtBothScales();
    void maskMatchesImage_data();
    void maskMatchesImage();
    void dieFaceShowsItsPips_data();
    void dieFaceShowsItsPips();
    void piecesDifferWithoutColour_data();
    void piecesDifferWithoutColour();
    void legendShowsTheListColours_data();
    void legendShowsTheListColours();
    void cursorHotSpotIsOnTheHand();
};

// Paths and sizes are written out here independently of ResourcePath, so a wrong folder or number
// there shows up as a difference.
void TestResources::presentAtBothScales_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    const auto add = [](int id, const char* folder, QSize size) {
        // Id 150 in the folder bitmap gives ":/res/bitmap/150.png", which also names the row in
        // the test output.
        const QString path = QStringLiteral(":/res/%1/%2.png").arg(QLatin1String(folder)).arg(id);
        QTest::newRow(qPrintable(path)) << id << path << size;
    };
    for (int id = 150; id <= 154; ++id)
        add(id, "bitmap", {35, 35});
    for (int id = 155; id <= 162; ++id)
        add(id, "bitmap", {28, 28});
    for (int id = 163; id <= 166; ++id)
        add(id, "bitmap", {35, 35});
    add(167, "bitmap", {36, 13});
    // 173 and 181 are left out of this list because they have sizes of their own below.
    for (const int id : {172, 174, 175, 176, 177, 178, 179, 180, 183})
        add(id, "bitmap", {15, 15});
    add(173, "bitmap", {15, 22});
    add(181, "bitmap", {17, 21});
    for (const int id : {185, 187, 188})
        add(id, "bitmap", {8, 8});
    add(226, "bitmap", {35, 35});
    add(227, "bitmap", {28, 28});
    add(234, "bitmap", {51, 50});
    add(235, "bitmap", {51, 50});
    for (const int id : {110, 134, 135, 138, 139})
        add(id, "icon", {32, 32});
    // Four runs of six consecutive ids: 240 to 245, 250 to 255, 260 to 265 and 270 to 275.
    for (const int first : {240, 250, 260, 270})
        for (int id = first; id < first + 6; ++id)
            add(id, "icon", {32, 32});
    add(145, "cursor", {32, 32});
}

void TestResources::presentAtBothScales() {
    QFETCH(int, id);
    QFETCH(QString, path);
    QFETCH(QSize, size);

    // Called without a scale, ResourcePath must give the 1x file.
    QCOMPARE(ResourcePath(id), path);
    QCOMPARE(QImage(path).size(), size);

    QString sharp = path;
    sharp.replace(QLatin1String(".png"), QLatin1String("@2x.png"));
    QCOMPARE(ResourcePath(id, 2), sharp);
    const QImage twice(sharp);
    // size() counts real pixels, so a 35x35 picture must have 70x70 here despite its pixel ratio.
    QCOMPARE(twice.size(), size * 2);
    // Qt takes the ratio from the file name; drawn at the 1x size it fills the same place.
    QCOMPARE(twice.devicePixelRatio(), 2.0);
}

void TestResources::maskMatchesImage_data() {
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("scale");

    std::vector<std::pair<int, int>> pairs;
    for (int id = 150; id <= 154; ++id)
        pairs.emplace_back(id, kBitmapMaskTrack);
    for (int id = 163; id <= 166; ++id)
        pairs.emplace_back(id, kBitmapMaskTrack);
    for (int id = 155; id <= 162; ++id)
        pairs.emplace_back(id, kBitmapMaskSlot);
    pairs.emplace_back(kBitmapCentre, kBitmapMaskCentre);
    // Nine track, eight slot and one centre picture make 18 pairs, and with two scales 36 rows.
    for (const auto& [image, mask] : pairs)
        for (const int scale : {1, 2})
            QTest::addRow("%d with %d at %dx", image, mask, scale) << image << mask << scale;
}

void TestResources::maskMatchesImage() {
    QFETCH(int, image);
    QFETCH(int, mask);
    QFETCH(int, scale);

    const QImage picture = Load(image, scale);
    const QImage cut = Load(mask, scale);
    // Two pictures that failed to load would have equal sizes, so the null check comes before the
    // comparison.
    QVERIFY(!picture.isNull());
    QCOMPARE(cut.size(), picture.size());

    int covered = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb m = cut.pixel(x, y);
            const QRgb p = picture.pixel(x, y);
            if (!IsBlack(m) && !IsWhite(m))
                QFAIL(qPrintable(QStringLiteral("mask is neither black nor white at (%1,%2)").arg(x).arg(y)));
            // Exactly one of the two must be black at each pixel: the picture shows where the mask
            // is black, and is itself pure black where the mask is white.
            if (IsBlack(m) == IsBlack(p))
                QFAIL(qPrintable(QStringLiteral("image and mask disagree at (%1,%2)").arg(x).arg(y)));
            covered += IsBlack(m) ? 1 : 0;
        }
    }
    // A mask that hides everything would agree with an all-black image.
    QVERIFY(IsBlack(cut.pixel(cut.width() / 2, cut.height() / 2)));
    // More than half must be covered: of the 1225 pixels of a 35x35 picture at least 613.
    QVERIFY(covered * 2 > picture.width() * picture.height());
}

void TestResources::dieFaceShowsItsPips_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("pips");

    for (int d = 1; d <= 6; ++d) {
        // Throws count from 1 and the icon arrays from 0, so a thrown 6 is at index 5.
        const auto i = static_cast<std::size_t>(d - 1);
        for (const int scale : {1, 2}) {
            QTest::addRow("person thrown %d at %dx", d, scale) << kIconPersonThrown[i] << scale << d;
            QTest::addRow("person last %d at %dx", d, scale) << kIconPersonLastDie[i] << scale << d;
            QTest::addRow("computer thrown %d at %dx", d, scale) << kIconComputerThrown[i] << scale << d;
            QTest::addRow("computer last %d at %dx", d, scale) << kIconComputerLastDie[i] << scale << d;
        }
    }
}

void TestResources::dieFaceShowsItsPips() {
    QFETCH(int, id);
    QFETCH(int, scale);
    QFETCH(int, pips);

    QCOMPARE(CountPips(Load(id, scale)), pips);
}

void TestResources::piecesDifferWithoutColour_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");

    // With b always above a, each pair comes once: six pairs for each of the two arrays.
    for (const auto& pieces : {kBitmapPieceOnTrack, kBitmapPieceInSlot})
        for (std::size_t a = 0; a < 4; ++a)
            for (std::size_t b = a + 1; b < 4; ++b)
                QTest::addRow("%d and %d", pieces[a], pieces[b]) << pieces[a] << pieces[b];
}

// Seen in grey only, two colours' pieces must still differ clearly: their marks tell them apart.
void TestResources::piecesDifferWithoutColour() {
    QFETCH(int, first);
    QFETCH(int, second);

    const QImage a = Load(first, 1);
    const QImage b = Load(second, 1);
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64 ? 1 : 0;
    // At least one pixel in forty must differ by more than 64 grey levels. For a 28x28 picture of
    // 784 pixels that is 20, as 20 * 40 = 800. The count is shown on failure.
    QVERIFY2(different * 40 >= a.width() * a.height(), qPrintable(QString::number(different)));
}

void TestResources::legendShowsTheListColours_data() {
    QTest::addColumn<int>("legend");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("channel");

    QTest::newRow("locked or full is red") << kBitmapLegendLocked << kServerStatusLocked << "red";
    QTest::newRow("open is green") << kBitmapLegendOpen << kServerStatusOpen << "green";
    QTest::newRow("registered only is blue") << kBitmapLegendRegistered << kServerStatusRegistered << "blue";
}

void TestResources::legendShowsTheListColours() {
    QFETCH(int, legend);
    QFETCH(int, status);
    QFETCH(QString, channel);

    const QImage strip = Load(kBitmapServerStatus, 1);
    // The strip holds the status pictures side by side, and this reads the middle of one. Were
    // they 16 wide, status 2 would be read at column 2 * 16 + 8 = 40.
    const QColor inList =
        strip.pixelColor(status * kServerStatusImageWidth + kServerStatusImageWidth / 2, strip.height() / 2);
    const QColor inLegend = Load(legend, 1).pixelColor(4, 4);
    for (const QColor& c : {inList, inLegend}) {
        const int value = channel == "red" ? c.red() : channel == "green" ? c.green() : c.blue();
        const int others = c.red() + c.green() + c.blue() - value;
        // The named channel must outweigh the other two together: (200,60,60) passes as red,
        // (200,120,100) does not.
        QVERIFY2(value > others, qPrintable(c.name()));
    }
    // The two drawings need not match exactly, but each channel may differ by at most 47.
    QVERIFY(std::abs(inList.red() - inLegend.red()) < 48);
    QVERIFY(std::abs(inList.green() - inLegend.green()) < 48);
    QVERIFY(std::abs(inList.blue() - inLegend.blue()) < 48);
}

void TestResources::cursorHotSpotIsOnTheHand() {
    for (const int scale : {1, 2}) {
        const QImage hand = Load(kCursorHand, scale);
        // The hot spot is given in 1x pixels and has to grow with the picture.
        const QPoint hot(kCursorHandHotX * scale, kCursorHandHotY * scale);
        QVERIFY(qAlpha(hand.pixel(hot)) > 128);
        // The fingertip is the top of the hand, so a link is hit where the finger points.
        const int top = TopOpaqueRow(hand);
        // The tolerance is one 1x pixel, which is two rows in the 2x picture.
        QVERIFY(std::abs(top - hot.y()) <= scale);
    }
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
