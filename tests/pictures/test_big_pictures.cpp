// Big and heavy raster pictures through the picture helper: decoded a row or a band at a time
// within a small address space, metadata skipped, and pictures past the pixel caps refused from
// their header alone.
#include "Unit1/PictureSizes.h"
#include "picture/protocol/HelperReply.h"
#include "picture/protocol/HelperRequest.h"
#include "picture/runner/HelperLaunch.h"
#include "picture/runner/KnownKinds.h"
#include "picture/runner/RunToEnd.h"
#include "tests/pictures/big/BigPictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <variant>

#include <sys/resource.h>

namespace {

using picture::protocol::Failure;

// Far below what a picture of 100 megapixels takes whole in 32-bit pixels (400 MB), and above
// what the helpers need beside their libraries.
constexpr rlim_t kAddressSpace = 512ULL << 20;

struct Reply {
    quint32 status = 0xFFFFFFFF; // no answer
    QSize own;
    QImage board; // the first rendering
};

// Loads as the game's Load Image does for the board and the thumbnail, but within kAddressSpace.
Reply Load(const QString& path, const QByteArray& format) {
    using namespace picture::runner;
    PictureLoad load({QFile::encodeName(path).toStdString(),
                      *KnownKindOf(format.toStdString()),
                      {{unit1::kBoardSize.width, unit1::kBoardSize.height},
                       {unit1::kThumbnailSize.width, unit1::kThumbnailSize.height}},
                      false,
                      kAttended,
                      kAddressSpace});
    RunToEnd(load);
    // Only the helper's own answer counts: one that crashed would read as a picture not valid.
    const HelperEnd& end = load.HowEnded();
    if (end.way != HelperEnd::Way::Exited || end.value != 0) {
        return {};
    }
    auto& outcome = load.Result();
    Reply reply;
    if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
        if (const auto* notLoaded = std::get_if<NotLoaded>(failure)) {
            reply.status = static_cast<quint32>(notLoaded->failure);
        }
        return reply;
    }
    const ReplyPicture& loaded = std::get<ReplyPicture>(outcome);
    reply.status = picture::protocol::kLoaded;
    reply.own = QSize(loaded.own.width, loaded.own.height);
    reply.board = QImage(loaded.renderings.front().bgra.get(), unit1::kBoardSize.width,
                         unit1::kBoardSize.height, QImage::Format_ARGB32_Premultiplied)
                      .copy();
    return reply;
}

// The board's pixel (x, y) shows the mean of the gradient over the area it covers, which is the
// gradient at the area's centre.
QString BoardMismatch(const QImage& board, QSize own, bool grey, int tolerance) {
    for (const QPoint p : {QPoint(0, 0), QPoint(399, 0), QPoint(200, 150), QPoint(37, 281)}) {
        const double sx = (p.x() + 0.5) * own.width() / 400 - 0.5;
        const double sy = (p.y() + 0.5) * own.height() / 300 - 0.5;
        const int red = int(std::lround(sx * 255 / (own.width() - 1)));
        const int green = int(std::lround(sy * 255 / (own.height() - 1)));
        const QRgb px = board.pixel(p);
        const bool ok = grey ? std::abs(qGreen(px) - green) <= tolerance && qRed(px) == qGreen(px)
                             : std::abs(qRed(px) - red) <= tolerance &&
                                   std::abs(qGreen(px) - green) <= tolerance;
        if (!ok || qAlpha(px) != 255)
            return QStringLiteral("at %1,%2: %3 where red %4 green %5 were due")
                .arg(p.x())
                .arg(p.y())
                .arg(px, 8, 16)
                .arg(red)
                .arg(green);
    }
    return {};
}

} // namespace

class TestBigPictures : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    std::string Temp(const char* name) const { return dir_.filePath(name).toStdString(); }

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void loadsWithinBoundedMemory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("own");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<std::function<bool(const std::string&, QSize)>>("write");

        using namespace big_pictures;
        QTest::newRow("PNG of 100 megapixels")
            << "wide.png" << QSize(10000, 10000) << false << QByteArray("png")
            << std::function([](const std::string& p, QSize s) {
                   return WritePng(p, s.width(), s.height());
               });
        QTest::newRow("interlaced PNG")
            << "interlaced.png" << QSize(1200, 900) << false << QByteArray("png")
            << std::function([](const std::string& p, QSize s) {
                   return WritePng(p, s.width(), s.height(), {.interlaced = true});
               });
        // About 1 MB that inflates to a gigabyte of text, in chunks just small enough for
        // libpng to inflate each whole by default.
        QTest::newRow("text chunks of gigabytes")
            << "text.png" << QSize(400, 300) << false << QByteArray("png")
            << std::function([](const std::string& p, QSize s) {
                   return WritePng(p, s.width(), s.height(),
                                   {.textChunks = 150, .textBytes = 7LL << 20});
               });
        QTest::newRow("thousands of text chunks")
            << "texts.png" << QSize(400, 300) << false << QByteArray("png")
            << std::function([](const std::string& p, QSize s) {
                   return WritePng(p, s.width(), s.height(),
                                   {.textChunks = 20000, .textBytes = 64 << 10});
               });
        QTest::newRow("TIFF of 100 megapixels in strips")
            << "strips.tif" << QSize(10000, 10000) << true << QByteArray("tif")
            << std::function([](const std::string& p, QSize s) {
                   return WriteTiff(p, s.width(), s.height(), {.grey = true});
               });
        QTest::newRow("TIFF of 100 megapixels in one strip")
            << "strip.tiff" << QSize(10000, 10000) << true << QByteArray("tiff")
            << std::function([](const std::string& p, QSize s) {
                   return WriteTiff(p, s.width(), s.height(),
                                    {.rowsPerStrip = s.height(), .grey = true});
               });
        QTest::newRow("tiled TIFF")
            << "tiles.tif" << QSize(1500, 1000) << false << QByteArray("tif")
            << std::function([](const std::string& p, QSize s) {
                   return WriteTiff(p, s.width(), s.height(), {.tiled = true});
               });
        QTest::newRow("lossy WebP")
            << "lossy.webp" << QSize(2000, 1500) << false << QByteArray("webp")
            << std::function([](const std::string& p, QSize s) {
                   return WriteWebp(p, s.width(), s.height());
               });
        QTest::newRow("lossless WebP")
            << "lossless.webp" << QSize(800, 600) << false << QByteArray("webp")
            << std::function([](const std::string& p, QSize s) {
                   return WriteWebp(p, s.width(), s.height(), true);
               });
    }

    void loadsWithinBoundedMemory() {
        QFETCH(QString, name);
        QFETCH(QSize, own);
        QFETCH(bool, grey);
        QFETCH(QByteArray, format);
        QFETCH(std::function<bool(const std::string&, QSize)>, write);
        const std::string path = Temp(name.toLatin1().constData());
        QVERIFY(write(path, own));
        const Reply reply = Load(QString::fromStdString(path), format);
        QFile::remove(QString::fromStdString(path));
        QCOMPARE(reply.status, picture::protocol::kLoaded);
        QCOMPARE(reply.own, own);
        // Lossy WebP stores colour at half resolution, a few levels off at the edges.
        const int tolerance = name == QLatin1String("lossy.webp") ? 8 : 3;
        const QString mismatch = BoardMismatch(reply.board, own, grey, tolerance);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A header past a cap is refused as too large before any pixel data is looked for: these
    // files have none, so without the cap they would fail as not valid.
    void pixelCapsFromTheHeader_data() {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<quint32>("status");
        const auto tooLarge = static_cast<quint32>(Failure::TooLarge);
        const auto notValid = static_cast<quint32>(Failure::NotValid);
        QTest::newRow("at the cap") << QSize(10000, 10000) << false << notValid;
        QTest::newRow("past the cap") << QSize(10001, 10000) << false << tooLarge;
        QTest::newRow("very wide") << QSize(1000000, 101) << false << tooLarge;
        QTest::newRow("interlaced, at the cap for whole pictures")
            << QSize(8192, 4096) << true << notValid;
        QTest::newRow("interlaced, past it") << QSize(8193, 4096) << true << tooLarge;
    }

    void pixelCapsFromTheHeader() {
        QFETCH(QSize, own);
        QFETCH(bool, interlaced);
        QFETCH(quint32, status);
        const std::string path = Temp("header.png");
        QVERIFY(big_pictures::WritePng(path, own.width(), own.height(),
                                       {.interlaced = interlaced, .headerOnly = true}));
        QCOMPARE(Load(QString::fromStdString(path), "png").status, status);
    }

    // libwebp decodes a lossless picture whole: it gets the cap of whole pictures, not the one of
    // pictures decoded a few rows at a time. Again a header only, so without the cap: not valid.
    void losslessWebpCappedAsWhole_data() {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<quint32>("status");
        QTest::newRow("at the cap") << QSize(8192, 4096) << quint32(Failure::NotValid);
        QTest::newRow("past it") << QSize(8193, 4096) << quint32(Failure::TooLarge);
    }

    void losslessWebpCappedAsWhole() {
        QFETCH(QSize, own);
        QFETCH(quint32, status);
        // RIFF, then a VP8L chunk: its signature, then width - 1 and height - 1 in 14 bits each.
        const quint32 bits = quint32(own.width() - 1) | quint32(own.height() - 1) << 14;
        QByteArray vp8l("\x2f", 1);
        for (int i = 0; i < 4; ++i)
            vp8l += char((bits >> (8 * i)) & 0xFF);
        vp8l += QByteArray(16, '\0');
        QByteArray chunk = "VP8L";
        for (int i = 0; i < 4; ++i)
            chunk += char((vp8l.size() >> (8 * i)) & 0xFF);
        chunk += vp8l;
        QByteArray file = "RIFF";
        for (int i = 0; i < 4; ++i)
            file += char(((chunk.size() + 4) >> (8 * i)) & 0xFF);
        file += "WEBP" + chunk;
        const QString path = dir_.filePath(QStringLiteral("header.webp"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QCOMPARE(Load(path, "webp").status, status);
    }

    // A bitmap is decoded whole: it gets the cap of whole pictures from its header, whichever way
    // up its rows are stored (a negative height puts the top row first). A header only again.
    void bitmapCappedAsWhole_data() {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<quint32>("status");
        const auto notValid = static_cast<quint32>(Failure::NotValid);
        const auto tooLarge = static_cast<quint32>(Failure::TooLarge);
        QTest::newRow("at the cap") << QSize(8192, 4096) << false << notValid;
        QTest::newRow("past it") << QSize(8193, 4096) << false << tooLarge;
        QTest::newRow("top-down, at the cap") << QSize(8192, 4096) << true << notValid;
        QTest::newRow("top-down, past it") << QSize(8193, 4096) << true << tooLarge;
    }

    void bitmapCappedAsWhole() {
        QFETCH(QSize, own);
        QFETCH(bool, topDown);
        QFETCH(quint32, status);
        QByteArray file;
        const auto put = [&file](qint64 value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                file += char((value >> (8 * i)) & 0xFF);
        };
        // The file header, then the 40-byte information header of 24-bit pixels, uncompressed.
        file += "BM";
        put(54, 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(own.width(), 4);
        put(topDown ? -own.height() : own.height(), 4);
        put(1, 2);
        put(24, 2);
        for (int field = 0; field < 6; ++field)
            put(0, 4);
        const QString path = dir_.filePath(QStringLiteral("header.bmp"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QCOMPARE(Load(path, "bmp").status, status);
    }
};

QTEST_MAIN(TestBigPictures)
#include "test_big_pictures.moc"
