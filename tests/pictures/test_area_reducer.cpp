// Area averaging: every target pixel is the exact average of the source area it covers.
#include "picture/helper/AreaReducer.h"
#include "picture/helper/ReducingSink.h"
#include "tests/pictures/StoredOrientation.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <cstdint>
#include <vector>

namespace {

using picture::helper::AreaReducer;
using picture::helper::Layout;
using picture::helper::Size;

QImage ImageOf(const picture::helper::Raster& raster) {
    return QImage(raster.bgra.data(), raster.size.width, raster.size.height,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

Size SizeOf(QSize s) {
    return {s.width(), s.height()};
}

} // namespace

class TestAreaReducer : public QObject {
    Q_OBJECT

  private slots:
    void averages_data() {
        QTest::addColumn<int>("sourceWidth");
        QTest::addColumn<QList<int>>("sourceGreys"); // one row, repeated sourceHeight times
        QTest::addColumn<int>("sourceHeight");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QList<int>>("expectedRow");

        QTest::newRow("halving stripes")
            << 4 << QList<int>{0, 255, 0, 255} << 2 << QSize(2, 1) << QList<int>{128, 128};
        // 3 -> 2: each target column covers one and a half source columns.
        QTest::newRow("fractional")
            << 3 << QList<int>{0, 90, 180} << 3 << QSize(2, 2) << QList<int>{30, 150};
        QTest::newRow("enlarging")
            << 2 << QList<int>{10, 200} << 1 << QSize(4, 3) << QList<int>{10, 10, 200, 200};
        QTest::newRow("same size")
            << 3 << QList<int>{7, 8, 9} << 2 << QSize(3, 2) << QList<int>{7, 8, 9};
        // More source rows per target row than fit the 16-bit fast path.
        QTest::newRow("tall") << 1 << QList<int>{255} << 1000 << QSize(1, 2) << QList<int>{255};
    }

    void averages() {
        QFETCH(int, sourceWidth);
        QFETCH(QList<int>, sourceGreys);
        QFETCH(int, sourceHeight);
        QFETCH(QSize, target);
        QFETCH(QList<int>, expectedRow);

        AreaReducer reducer({sourceWidth, sourceHeight}, SizeOf(target), Layout::Rgb);
        std::vector<std::uint8_t> row;
        for (int grey : sourceGreys)
            row.insert(row.end(), {std::uint8_t(grey), std::uint8_t(grey), std::uint8_t(grey)});
        for (int y = 0; y < sourceHeight; ++y)
            reducer.AddRow(row.data());
        const QImage image = ImageOf(reducer.Take());
        QCOMPARE(image.size(), target);
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                QCOMPARE(qAlpha(px), 255);
                QCOMPARE(qRed(px), expectedRow.value(x, expectedRow.front()));
                QCOMPARE(qGreen(px), qRed(px));
            }
        }
    }

    // Rows differ: a target row straddling two source rows takes each by the area it covers.
    void verticalWeights() {
        AreaReducer reducer({1, 3}, {1, 2}, Layout::Rgb);
        for (std::uint8_t grey : {0, 90, 180}) {
            const std::uint8_t px[3] = {grey, grey, grey};
            reducer.AddRow(px);
        }
        const QImage image = ImageOf(reducer.Take());
        QCOMPARE(qRed(image.pixel(0, 0)), 30);
        QCOMPARE(qRed(image.pixel(0, 1)), 150);
    }

    void colourChannelsStaySeparate() {
        AreaReducer reducer({2, 2}, {1, 1}, Layout::Rgb);
        const std::uint8_t row[6] = {255, 0, 0, 0, 0, 255};
        reducer.AddRow(row);
        reducer.AddRow(row);
        const QRgb px = ImageOf(reducer.Take()).pixel(0, 0);
        QCOMPARE(qRed(px), 128);
        QCOMPARE(qGreen(px), 0);
        QCOMPARE(qBlue(px), 128);
    }

    // See-through pictures arrive premultiplied, so a plain average is right: half an opaque red
    // and half nothing is a half-covering red, not a darker opaque one.
    void seeThroughPixels() {
        AreaReducer reducer({2, 1}, {1, 1}, Layout::Bgra);
        const std::uint8_t row[8] = {0, 0, 255, 255, 0, 0, 0, 0};
        reducer.AddRow(row);
        const picture::helper::Raster raster = reducer.Take();
        QCOMPARE(QList<int>(raster.bgra.begin(), raster.bgra.end()), QList<int>({0, 0, 128, 128}));
    }

    // A picture stored turned, reduced in its stored orientation into the turned targets and turned
    // at the end, is exactly the upright picture reduced: sizes that do not divide, so that rows
    // and columns straddle, and a preview fitted to the shown proportions.
    void turnedReductionMatchesUpright_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("fit");
        for (int orientation = 1; orientation <= 8; ++orientation) {
            QTest::addRow("%d", orientation) << orientation << false;
            QTest::addRow("%d fitted", orientation) << orientation << true;
        }
    }

    void turnedReductionMatchesUpright() {
        QFETCH(int, orientation);
        QFETCH(bool, fit);
        QImage upright(23, 17, QImage::Format_ARGB32_Premultiplied);
        QRandomGenerator random(orientation);
        for (int y = 0; y < upright.height(); ++y)
            for (int x = 0; x < upright.width(); ++x)
                upright.setPixel(x, y, random.generate() | 0xFF000000U);
        const QImage stored = tagged::StoredFor(upright, orientation);

        picture::helper::Request request;
        request.fit = fit;
        request.sizes = fit ? std::vector<Size>{{10, 10}} : std::vector<Size>{{7, 5}, {3, 11}};
        const auto reduce = [&](const QImage& source, picture::helper::Orientation tag) {
            picture::helper::ReducingSink sink(request);
            picture::helper::Presentation presentation;
            presentation.orientation = tag;
            sink.Present(presentation);
            sink.Plan(SizeOf(source.size()));
            sink.Start(SizeOf(source.size()), Layout::Bgra);
            for (int y = 0; y < source.height(); ++y)
                sink.Row(source.constScanLine(y));
            return sink.Take();
        };
        const picture::helper::Result turned =
            reduce(stored, static_cast<picture::helper::Orientation>(orientation));
        const picture::helper::Result plain =
            reduce(upright, picture::helper::Orientation::Upright);
        QCOMPARE(turned.own, SizeOf(upright.size()));
        QCOMPARE(turned.renderings.size(), plain.renderings.size());
        if (fit)
            QCOMPARE(turned.renderings[0].size, Size(10, 7));
        for (std::size_t i = 0; i < plain.renderings.size(); ++i)
            QCOMPARE(ImageOf(turned.renderings[i]), ImageOf(plain.renderings[i]));
    }

    // Rows that never came stay opaque black for a photo and clear for a see-through picture.
    void missingRows() {
        AreaReducer rgb({1, 2}, {1, 2}, Layout::Rgb);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        rgb.AddRow(white);
        QCOMPARE(ImageOf(rgb.Take()).pixel(0, 1), qRgba(0, 0, 0, 255));
        AreaReducer bgra({1, 2}, {1, 2}, Layout::Bgra);
        bgra.AddRow(white);
        QCOMPARE(ImageOf(bgra.Take()).pixel(0, 1), qRgba(0, 0, 0, 0));
    }
};

QTEST_APPLESS_MAIN(TestAreaReducer)
#include "test_area_reducer.moc"
