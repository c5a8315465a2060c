// Pictures are shown upright: the orientation tags of JPEG, PNG, TIFF and WebP are honoured by the
// real helper, hostile EXIF is shown as stored, and the JPEG scale is picked from the turned sizes.
#include "picture/helper/JpegReader.h"
#include "picture/helper/Orientation.h"
#include "picture/helper/QtOrientation.h"
#include "picture/helper/ReducingSink.h"
#include "tests/common/EnvironmentSkip.h"
#include "tests/common/PictureCorpus.h"
#include "tests/load/LoadPicture.h"
#include "tests/pictures/StoredOrientation.h"
#include "tests/pictures/TaggedPictures.h"
#include "toolkit/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

const QSize kUpright(40, 30);
const QColor kTopLeft(220, 30, 30), kTopRight(30, 200, 30), kBottomLeft(30, 30, 220),
    kBottomRight(230, 220, 40);

// Four quadrants of distinct colours: every one of the eight orientations moves them differently.
QImage Quadrants(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    image.fill(kTopLeft);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor c =
                y < h ? (x < w ? kTopLeft : kTopRight) : (x < w ? kBottomLeft : kBottomRight);
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

bool Near(QRgb actual, QColor expected, int tolerance) {
    return qAbs(qRed(actual) - expected.red()) <= tolerance &&
           qAbs(qGreen(actual) - expected.green()) <= tolerance &&
           qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

QString Describe(QRgb px) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(px)).arg(qGreen(px)).arg(qBlue(px));
}

// The four corners of rendering are those of reference, stretched to its size, within tolerance.
void CompareCorners(const QImage& rendering, const QImage& reference, int tolerance) {
    const int w = rendering.width() - 1, h = rendering.height() - 1;
    const int rw = reference.width() - 1, rh = reference.height() - 1;
    const QPoint corners[][2] = {
        {{0, 0}, {0, 0}}, {{w, 0}, {rw, 0}}, {{0, h}, {0, rh}}, {{w, h}, {rw, rh}}};
    for (const auto& corner : corners) {
        const QRgb actual = rendering.pixel(corner[0]);
        const QColor expected = reference.pixelColor(corner[1]);
        QVERIFY2(Near(actual, expected, tolerance),
                 qPrintable(QStringLiteral("at %1,%2: %3, expected %4")
                                .arg(corner[0].x())
                                .arg(corner[0].y())
                                .arg(Describe(actual), Describe(expected.rgb()))));
    }
}

// The picture loaded by the real helper, or nothing with the error box's text in error.
picture::client::LoadedPicture Load(const QString& path, const std::vector<QSize>& targets,
                                    QString& error, bool preview = false) {
    try {
        return preview ? testload::LoadPicturePreview(path, targets.front())
                       : testload::LoadPicture(path, targets);
    } catch (const tk::Exception& e) {
        error = e.Message();
    }
    return {};
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Writes the stored picture with exif (the TIFF structure) in the container named by kind.
bool WriteTagged(const QString& path, const QString& kind, const QImage& stored,
                 const QByteArray& exif) {
    if (kind == QLatin1String("jpg"))
        return Write(path, tagged::JpegWithExif(stored, exif));
    if (kind == QLatin1String("png"))
        return Write(path, tagged::PngWithExif(stored, exif));
    if (kind == QLatin1String("webp"))
        return Write(path, tagged::WebpWithExif(stored, exif));
    return false;
}

// Lossy kinds move colours a little; the corners stay well inside their quadrant's colour.
int ToleranceOf(const QString& kind) {
    return kind == QLatin1String("png") || kind.startsWith(QLatin1String("tif")) ? 0 : 40;
}

picture::helper::Raster RasterOf(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    picture::helper::Raster raster({pixels.width(), pixels.height()});
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(raster.Row(y), pixels.constScanLine(y), raster.RowBytes());
    return raster;
}

QImage ImageOf(const picture::helper::Raster& raster) {
    return QImage(raster.bgra.data(), raster.size.width, raster.size.height,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

// Passes everything on to the reducing sink, keeping the size the decoder started at.
class RecordingSink : public picture::helper::RowSink {
  public:
    explicit RecordingSink(const picture::helper::Request& request) : sink_(request) {}
    void Present(const picture::helper::Presentation& p) override { sink_.Present(p); }
    picture::helper::Size Plan(picture::helper::Size picture) override {
        return sink_.Plan(picture);
    }
    void Start(picture::helper::Size decoded, picture::helper::Layout layout) override {
        decoded_ = QSize(decoded.width, decoded.height);
        sink_.Start(decoded, layout);
    }
    void Row(const std::uint8_t* row) override { sink_.Row(row); }

    picture::helper::ReducingSink sink_;
    QSize decoded_;
};

} // namespace

class TestOrientation : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Each kind, stored in each orientation with its tag, loads as the upright picture: its own
    // size as shown, the board's corners and a preview fitted to the upright proportions.
    void shownUpright_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("orientation");
        // tif-tiled goes through libtiff's own conversion, tif through its rows.
        for (const char* kind : {"jpg", "png", "tif", "tif-tiled", "webp"}) {
            for (int orientation = 1; orientation <= 8; ++orientation) {
                QTest::addRow("%s %d", kind, orientation)
                    << QString::fromLatin1(kind) << orientation;
            }
        }
    }

    void shownUpright() {
        QFETCH(QString, kind);
        QFETCH(int, orientation);
        const QImage upright = Quadrants(kUpright);
        const QImage stored = tagged::StoredFor(upright, orientation);
        QCOMPARE(stored.size(), orientation >= 5 ? kUpright.transposed() : kUpright);
        const QString name = QStringLiteral("%1-%2").arg(kind).arg(orientation);
        QString path;
        if (kind.startsWith(QLatin1String("tif"))) {
            path = Path(name + QStringLiteral(".tif"));
            QVERIFY(
                tagged::WriteTiff(path, stored, orientation, kind.endsWith(QLatin1String("d"))));
        } else {
            path = Path(name + QLatin1Char('.') + kind);
            // Both byte orders, each for half the orientations of every kind.
            const QByteArray exif = tagged::ExifWithOrientation(orientation, orientation % 2 == 0);
            QVERIFY(WriteTagged(path, kind, stored, exif));
        }

        QString error;
        const picture::client::LoadedPicture loaded = Load(path, {kUpright, QSize(16, 12)}, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(loaded.size, kUpright);
        QCOMPARE(loaded.renderings.size(), std::size_t(2));
        for (const QImage& rendering : loaded.renderings)
            CompareCorners(rendering, upright, ToleranceOf(kind));

        // A preview keeps the proportions of the picture as shown.
        const picture::client::LoadedPicture preview = Load(path, {QSize(20, 20)}, error, true);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(preview.size, kUpright);
        QCOMPARE(preview.renderings.size(), std::size_t(1));
        QCOMPARE(preview.renderings[0].size(), QSize(20, 15));
        CompareCorners(preview.renderings[0], upright, ToleranceOf(kind));
    }

    // A photo of a public test suite stored on its side (tag 6) matches its upright twin once
    // loaded, and would not as stored.
    void realPhotoMatchesItsUprightTwin() {
        const QDir corpus(testenv::PictureCorpusDir() + QStringLiteral("/jpeg/good"));
        const QString turned = corpus.filePath(QStringLiteral("pillow_hopper_orientation_6.jpg"));
        const QString upright = corpus.filePath(QStringLiteral("pillow_hopper.jpg"));
        if (!QFile::exists(turned) || !QFile::exists(upright))
            TESSAROLL_CANNOT_CHECK_HERE("the shared picture corpus is not there");
        const QSize board(64, 64);
        QString error;
        const picture::client::LoadedPicture loadedTurned = Load(turned, {board}, error);
        const picture::client::LoadedPicture loadedUpright = Load(upright, {board}, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(loadedTurned.size, loadedUpright.size);
        const QImage& a = loadedTurned.renderings.at(0);
        const QImage& b = loadedUpright.renderings.at(0);
        const QImage asStored = QImage(turned).scaled(board);
        const auto meanDifference = [&](const QImage& x) {
            double sum = 0;
            for (int y = 0; y < board.height(); ++y)
                for (int px = 0; px < board.width(); ++px) {
                    const QRgb p = x.pixel(px, y), q = b.pixel(px, y);
                    sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                           qAbs(qBlue(p) - qBlue(q));
                }
            return sum / (3.0 * board.width() * board.height());
        };
        const double loadedDiff = meanDifference(a), storedDiff = meanDifference(asStored);
        qInfo("mean difference from the upright twin: %.1f loaded, %.1f as stored", loadedDiff,
              storedDiff);
        QVERIFY2(loadedDiff < 8, qPrintable(QString::number(loadedDiff)));
        QVERIFY2(storedDiff > 4 * loadedDiff, qPrintable(QString::number(storedDiff)));
    }

    // EXIF that is cut, points outside itself or breaks the form of the tag: the picture loads as
    // stored (turned right if the tag were believed), in every container.
    void hostileExifShownAsStored_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("exif");
        const QByteArray good = tagged::ExifWithOrientation(6, false);
        const QByteArray goodBig = tagged::ExifWithOrientation(6, true);
        const auto patched = [](QByteArray bytes, int at, QByteArray with) {
            return bytes.replace(at, with.size(), with);
        };
        struct Case {
            const char* name;
            QByteArray exif;
        };
        // The first directory is at 8: its count, then 12-byte entries, Orientation second (at
        // 22: tag, type at 24, count at 26, value at 30).
        const Case cases[] = {
            {"empty", QByteArray()},
            {"header cut", good.left(6)},
            {"directory cut inside its entries", good.left(30)},
            {"directory count past the end", patched(good, 8, QByteArray("\x40\x00", 2))},
            {"directory offset past the end", patched(good, 4, QByteArray("\xF0\xFF\xFF\xFF", 4))},
            {"directory offset at the very end",
             patched(good, 4, QByteArray("\x26\x00\x00\x00", 4))},
            {"directory at the header, whose bytes are a huge count",
             patched(good, 4, QByteArray(4, '\0'))},
            {"next directory loops to itself, orientation past the first",
             patched(patched(good, 8, QByteArray("\x01\x00", 2)), 22,
                     QByteArray("\x08\x00\x00\x00", 4))},
            {"count huge", patched(good, 26, QByteArray("\xFF\xFF\xFF\xFF", 4))},
            {"count huge, big-endian", patched(goodBig, 26, QByteArray("\xFF\xFF\xFF\xFF", 4))},
            {"long instead of short", patched(good, 24, QByteArray("\x04\x00", 2))},
            {"value past 8", patched(good, 30, QByteArray("\x09\x00", 2))},
            {"value 0", patched(good, 30, QByteArray("\x00\x00", 2))},
            {"byte orders mixed", patched(good, 0, "IM")},
            {"not 42", patched(good, 2, QByteArray("\x2B\x00", 2))},
        };
        for (const char* kind : {"jpg", "png", "webp"}) {
            for (const Case& c : cases) {
                if (c.exif.isEmpty() && kind == QLatin1String("webp"))
                    continue; // libwebpmux writes no empty chunk
                QTest::addRow("%s: %s", kind, c.name) << QString::fromLatin1(kind) << c.exif;
            }
        }
    }

    void hostileExifShownAsStored() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, exif);
        const QImage stored = tagged::StoredFor(Quadrants(kUpright), 6);
        const QString path = Path(QStringLiteral("hostile.") + kind);
        QVERIFY(WriteTagged(path, kind, stored, exif));
        QString error;
        const picture::client::LoadedPicture loaded = Load(path, {stored.size()}, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(loaded.size, stored.size());
        CompareCorners(loaded.renderings.at(0), stored, ToleranceOf(kind));
    }

    // The kinds Qt's readers decode report a tag as a transformation: mapped back and applied by
    // the helper's turn, it gives what Qt itself shows.
    void qtTransformationTurnsAsQtDoes_data() {
        QTest::addColumn<int>("orientation");
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("%d", orientation) << orientation;
    }

    void qtTransformationTurnsAsQtDoes() {
        QFETCH(int, orientation);
        const QByteArray jpeg = tagged::JpegWithExif(
            Quadrants(kUpright), tagged::ExifWithOrientation(orientation, orientation > 4));
        const auto read = [&](bool autoTransform, picture::helper::Orientation* reported) {
            QBuffer buffer;
            buffer.setData(jpeg);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            reader.setAutoTransform(autoTransform);
            if (reported)
                *reported = picture::helper::OrientationOf(reader.transformation());
            return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        picture::helper::Orientation reported{};
        const QImage stored = read(false, &reported);
        const QImage qtShown = read(true, nullptr);
        QCOMPARE(int(reported), orientation);
        QCOMPARE(ImageOf(picture::helper::Upright(RasterOf(stored), reported)), qtShown);
    }

    // libjpeg's scale is picked to cover the target as stored: with the picture on its side, a
    // wide target needs the stored picture's full height, a tall one only half of it.
    void jpegScaleFromTurnedTargets_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("target"); // as shown
        QTest::addColumn<QSize>("decoded");
        // Stored 1600 x 800; each target covered twice over, at the smallest eighth that does.
        QTest::newRow("on its side, wide") << 6 << QSize(400, 100) << QSize(1600, 800);
        QTest::newRow("on its side, tall") << 6 << QSize(100, 400) << QSize(800, 400);
        QTest::newRow("other side, wide") << 8 << QSize(400, 100) << QSize(1600, 800);
        QTest::newRow("upright, wide") << 1 << QSize(400, 100) << QSize(800, 400);
        QTest::newRow("upright, tall") << 1 << QSize(100, 400) << QSize(1600, 800);
    }

    void jpegScaleFromTurnedTargets() {
        QFETCH(int, orientation);
        QFETCH(QSize, target);
        QFETCH(QSize, decoded);
        const QString path = Path(QStringLiteral("wide.jpg"));
        QVERIFY(Write(path, tagged::JpegWithExif(Quadrants(QSize(1600, 800)),
                                                 tagged::ExifWithOrientation(orientation, true))));
        picture::helper::Request request;
        request.sizes = {{target.width(), target.height()}};
        RecordingSink sink(request);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
        QVERIFY(file != nullptr);
        picture::helper::DecodeJpeg(file, sink);
        std::fclose(file);
        QCOMPARE(sink.decoded_, decoded);
        const picture::helper::Result result = sink.sink_.Take();
        const QSize own = orientation >= 5 ? QSize(800, 1600) : QSize(1600, 800);
        QCOMPARE(QSize(result.own.width, result.own.height), own);
        QCOMPARE(ImageOf(result.renderings.at(0)).size(), target);
    }
};

QTEST_MAIN(TestOrientation)
#include "test_orientation.moc"
