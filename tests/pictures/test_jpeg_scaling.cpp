// Decoding a JPEG at a reduced DCT scale must look like the full decode reduced the same way.
#include "Unit1/PictureSizes.h"
#include "picture/helper/AreaReducer.h"
#include "picture/helper/JpegReader.h"
#include "tests/common/EnvironmentSkip.h"
#include "tests/common/PictureCorpus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QSize kBoard(unit1::kBoardSize.width, unit1::kBoardSize.height);

// Decodes covering at least `cover` (the whole picture when empty) and reduces to the board.
class BoardSink : public picture::helper::RowSink {
  public:
    // A default QSize() is -1 by -1 and counts as empty, which is how Decode() is asked for the
    // full scale.
    explicit BoardSink(QSize cover) : cover_(cover) {}
    picture::helper::Size Plan(picture::helper::Size picture) override {
        return cover_.isEmpty() ? picture : picture::helper::Size{cover_.width(), cover_.height()};
    }
    // The decoded size is known only here, so the reducer is made here and not in the constructor.
    // Row() and Take() use front(), which needs Start() to have run. One sink serves one decode: a
    // second Start() would append a reducer that front() never reaches.
    void Start(picture::helper::Size decoded, picture::helper::Layout layout) override {
        decoded_ = QSize(decoded.width, decoded.height);
        reducer_.emplace_back(decoded, picture::helper::Size{kBoard.width(), kBoard.height()},
                              layout);
    }
    void Row(const std::uint8_t* row) override { reducer_.front().AddRow(row); }
    QImage Take() {
        const picture::helper::Raster raster = reducer_.front().Take();
        // This QImage only borrows the raster's memory, which goes when Take() returns, so the
        // deep copy is what makes the result usable. Without a stride, rows are taken as packed, 4
        // bytes a pixel.
        return QImage(raster.bgra.data(), raster.size.width, raster.size.height,
                      QImage::Format_ARGB32_Premultiplied)
            .copy();
    }
    // Read by Decode() afterwards, to report the scale at which the picture was really decoded.
    QSize decoded_;

  private:
    QSize cover_;
    std::vector<picture::helper::AreaReducer> reducer_;
};

// Peak signal-to-noise ratio in dB over red, green and blue; alpha is left out. The loops follow
// a's size, so b must be at least as large.
double Psnr(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    // Equal images have no error to divide by and get 99 instead. An error of 1 in every channel
    // gives 10 * log10(65025), about 48.1 dB.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Returns a null image when the file cannot be opened, and leaves *decoded untouched then.
QImage Decode(const QString& path, QSize cover, QSize* decoded) {
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return {};
    BoardSink sink(cover);
    picture::helper::DecodeJpeg(f, sink);
    std::fclose(f);
    *decoded = sink.decoded_;
    return sink.Take();
}

} // namespace

class TestJpegScaling : public QObject {
    Q_OBJECT

  private slots:
    void boardCloseToFullDecode_data() {
        QTest::addColumn<QString>("path");
        // A made-up photo: smooth shading under fine ripples, large enough for a 1/4 decode.
        static QTemporaryDir dir;
        QImage made(3200, 2400, QImage::Format_RGB32);
        for (int y = 0; y < made.height(); ++y) {
            for (int x = 0; x < made.width(); ++x) {
                const double ripple = 40 * std::sin(x * 0.05) * std::cos(y * 0.031);
                // The shading runs from 0 to 199 in red and green and to 233 in blue, while the
                // ripple adds up to 40 either way, or 20 in blue. Sums can thus fall below 0, and
                // qRgb keeps only the low 8 bits: unclamped, -1 would turn into 255, a bright
                // speck in a dark area.
                made.setPixel(x, y,
                              qRgb(std::clamp(int(x / 16 + ripple), 0, 255),
                                   std::clamp(int(y / 12 - ripple), 0, 255),
                                   std::clamp(int((x + y) / 24 + ripple / 2), 0, 255)));
            }
        }
        // The rows carry only this path and are run after this function returns, so the directory
        // is static to keep the file there until then.
        const QString madePath = dir.filePath(QStringLiteral("made.jpg"));
        QVERIFY(made.save(madePath, "JPEG", 90));
        QTest::newRow("made-up photo") << madePath;
        QTest::newRow("sample scene") << QStringLiteral(TESSAROLL_SOURCE_DIR "/images/scene.jpg");
        const QDir corpus(testenv::PictureCorpusDir() + QStringLiteral("/jpeg/good"));
        // The photos of the shared corpus larger than the board.
        for (const char* name :
             {"gdkpb_cat.jpg", "imagers_progressive_3.jpg", "imagers_scaledown_test_4032x3024.jpg"})
            QTest::newRow(name) << corpus.filePath(QLatin1String(name));
    }

    void boardCloseToFullDecode() {
        QFETCH(QString, path);
        if (!QFile::exists(path))
            TESSAROLL_CANNOT_CHECK_HERE(qPrintable(path + QStringLiteral(" is not there")));
        QSize full, scaled;
        // Both decodes pass through the same reducer to the same board size, so what differs
        // between the two images comes from the decoder's scale.
        const QImage reference = Decode(path, QSize(), &full);
        const QImage board = Decode(path, kBoard, &scaled);
        QVERIFY(!reference.isNull() && !board.isNull());
        // Reduced when the picture is large enough, and always covering the board.
        QVERIFY2(full.width() < 4 * kBoard.width() || scaled.width() < full.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(scaled.width()).arg(scaled.height())));
        QVERIFY(scaled.width() >= kBoard.width() && scaled.height() >= kBoard.height());
        const double psnr = Psnr(reference, board);
        qInfo("%.1f dB, decoded at %dx%d of %dx%d", psnr, scaled.width(), scaled.height(),
              full.width(), full.height());
        // 40 dB allows a mean squared error of 65025 / 10000, about 6.5, or roughly 2.5 levels out
        // of 255 per channel.
        QVERIFY2(psnr >= 40, qPrintable(QString::number(psnr)));
    }
};

QTEST_MAIN(TestJpegScaling)
#include "test_jpeg_scaling.moc"
