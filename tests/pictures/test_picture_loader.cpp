// Loading pictures: the failure texts, the renderings of each kind, the picture helper's limits and
// the replies it may not be trusted with, and hostile files.
#include "Unit1/PictureSizes.h"
#include "picture/client/PictureJob.h"
#include "picture/client/PictureLoader.h"
#include "picture/protocol/HelperReply.h"
#include "tests/common/AsNobody.h"
#include "tests/common/EnvironmentSkip.h"
#include "tests/common/ScopedEnv.h"
#include "tests/common/UnreadableFile.h"
#include "tests/load/LoadPicture.h"
#include "toolkit/Exception.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <zlib.h>

#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

namespace {

const QString kSamples = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/");
const std::vector<QSize> kBoardAndThumbnail = {
    QSize(unit1::kBoardSize.width, unit1::kBoardSize.height),
    QSize(unit1::kThumbnailSize.width, unit1::kThumbnailSize.height)};

QString ErrorOf(const QString& path,
                picture::runner::LoadBudget budget = picture::runner::kUnattended) {
    try {
        testload::LoadPicture(path, kBoardAndThumbnail, budget);
    } catch (const tk::Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(loaded)");
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The sample JPEG with the size its frame header declares replaced.
// A sample JPEG whose header claims another size; progressive, re-encoded in several scans.
QByteArray JpegClaiming(int width, int height, bool progressive = false) {
    QByteArray jpeg = ReadAll(kSamples + QStringLiteral("scene.jpg"));
    if (progressive) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        if (!writer.write(QImage::fromData(jpeg))) {
            return {};
        }
        jpeg = buffer.data();
    }
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return {};
}

// A reply of the picture helper: loaded with these renderings, all grey.
QByteArray Reply(quint32 flags, QSize own, const std::vector<QSize>& sizes) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << picture::protocol::kMagic << picture::protocol::kVersion << picture::protocol::kLoaded
        << quint32(0) << quint32(own.width()) << quint32(own.height()) << flags
        << quint32(sizes.size());
    for (const QSize& s : sizes)
        out << quint32(s.width()) << quint32(s.height());
    for (const QSize& s : sizes)
        bytes += QByteArray(qsizetype(s.width()) * s.height() * 4, '\x80');
    return bytes;
}

// A failed reply of the picture helper.
QByteArray Refusal(picture::protocol::Failure failure, quint32 code = 0) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << picture::protocol::kMagic << picture::protocol::kVersion << quint32(failure) << code
        << quint32(0) << quint32(0) << quint32(0) << quint32(0);
    return bytes;
}

QByteArray Failure(quint32 code) {
    return Refusal(picture::protocol::Failure::Jpeg, code);
}

// Generated metafiles, defined below.
const int kWaveRows[] = {60, 150, 240};
QByteArray WavePlot();
QByteArray HorizontalLine(bool geometric, int width, int magnified);

// The coverage down column x of a rendering, in pixels: how wide a line across it is drawn.
double InkDown(const QImage& image, int x) {
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        ink += qAlpha(image.pixel(x, y)) / 255.0;
    return ink;
}

picture::client::LoadedPicture LoadedOrFailed(const QString& path) {
    try {
        return testload::LoadPicture(path, kBoardAndThumbnail);
    } catch (const tk::Exception& e) {
        qWarning("%s", qPrintable(e.Message()));
    }
    return {};
}

// The bounding box of a rendering's ink: of its pixels more than half covered.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QByteArray PngOf(QColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// An SVG document the size of the board rendering around body.
QByteArray BoardSvg(const QByteArray& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\">" + body +
           "</svg>";
}

bool Near(QRgb actual, QColor expected, int tolerance) {
    return qAbs(qRed(actual) - expected.red()) <= tolerance &&
           qAbs(qGreen(actual) - expected.green()) <= tolerance &&
           qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Temp(const QString& name) const { return dir_.filePath(name); }
    void MakeHostile(const QString& path);

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(QFile::exists(kSamples + QStringLiteral("scene.jpg")), "sample pictures missing");
        Write(Temp(QStringLiteral("garbage.bmp")), QByteArray("BM this is not a bitmap at all"));
        Write(Temp(QStringLiteral("garbage.ico")), QByteArray(64, '\x01'));
        Write(Temp(QStringLiteral("garbage.jpg")), QByteArray("GIF89a not a JPEG"));
        Write(Temp(QStringLiteral("empty.jpeg")), QByteArray());
        Write(Temp(QStringLiteral("garbage.emf")), QByteArray(200, '\x07'));
        Write(Temp(QStringLiteral("garbage.wmf")), QByteArray(200, '\x07'));
        Write(Temp(QStringLiteral("png-inside.bmp")),
              ReadAll(kSamples + QStringLiteral("scene.png")));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.jpg")));
    }

    void failureTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString cannotOpen = QStringLiteral("Cannot open file \"%1\". %2");

        QTest::newRow("unknown extension") << "photo.xyz"
                                           << "Unknown picture file extension (.xyz)";
        QTest::newRow("unknown extension as typed") << "photo.XyZ"
                                                    << "Unknown picture file extension (.XyZ)";
        QTest::newRow("no extension") << "photo"
                                      << "Unknown picture file extension (.)";
        QTest::newRow("missing jpeg")
            << "missing.jpg" << cannotOpen.arg(Temp("missing.jpg"), "No such file or directory");
        QTest::newRow("missing bitmap")
            << "missing.bmp" << cannotOpen.arg(Temp("missing.bmp"), "No such file or directory");
        QTest::newRow("missing metafile")
            << "missing.wmf" << cannotOpen.arg(Temp("missing.wmf"), "No such file or directory");
        QTest::newRow("folder") << "folder.jpg"
                                << cannotOpen.arg(Temp("folder.jpg"), "Is a directory");
        QTest::newRow("bad bitmap") << "garbage.bmp"
                                    << "Bitmap image is not valid";
        // The extension decides the kind, whatever the content.
        QTest::newRow("png named bmp") << "png-inside.bmp"
                                       << "Bitmap image is not valid";
        QTest::newRow("bad icon") << "garbage.ico"
                                  << "Icon image is not valid";
        QTest::newRow("bad jpeg") << "garbage.jpg"
                                  << QStringLiteral("JPEG error #%1").arg(JERR_NO_SOI);
        QTest::newRow("empty jpeg")
            << "empty.jpeg" << QStringLiteral("JPEG error #%1").arg(JERR_INPUT_EMPTY);
        QTest::newRow("bad emf") << "garbage.emf"
                                 << "Metafile is not valid";
        QTest::newRow("bad wmf") << "garbage.wmf"
                                 << "Metafile is not valid";
    }

    void failureTexts() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(ErrorOf(Temp(name)), expected);
    }

    // As nobody even where the tests run as root, who reads every file. The load stops at the
    // open, before any helper is started.
    void unreadableFile() {
        const testenv::UnreadableFile file(QStringLiteral("locked.bmp"),
                                           ReadAll(kSamples + QStringLiteral("scene.bmp")));
        QVERIFY2(file.Error().empty(), file.Error().c_str());
        const QString expected =
            QStringLiteral("Cannot open file \"%1\". Permission denied").arg(file.Path());
        const testenv::UnprivilegedRun run = testenv::RunUnprivileged([&]() -> std::string {
            if (std::string way = testenv::UnreadableFile::Reachable(file.Path()); !way.empty()) {
                return way;
            }
            const QString error = ErrorOf(file.Path());
            return error == expected ? std::string()
                                     : "the error is \"" + error.toStdString() + "\"";
        });
        if (run.outcome == testenv::UnprivilegedRun::Outcome::NoSuchUser) {
            TESSAROLL_CANNOT_CHECK_HERE(run.report.c_str());
        }
        QVERIFY2(run.outcome == testenv::UnprivilegedRun::Outcome::Checked, run.report.c_str());
        QVERIFY2(run.report.empty(), run.report.c_str());
    }

    void samplesLoad_data() {
        QTest::addColumn<QString>("name");
        // The file's bytes, when it is not a sample itself.
        QTest::addColumn<std::function<QByteArray()>>("bytes");
        QTest::addColumn<QSize>("ownSize");
        QTest::addColumn<QPoint>("probe");  // a point of the board rendering...
        QTest::addColumn<QColor>("colour"); // ...and the colour it must have there
        // The scene: the sun, upper right; the lake, lower right.
        const std::function<QByteArray()> sample;
        const auto copyOf = [](const char* name) {
            return std::function([=] { return ReadAll(kSamples + QLatin1String(name)); });
        };
        const QSize jpegSize(800, 600);
        const QPoint sun(320, 55);
        const QPoint lake(300, 260);
        const QColor sunColour(255, 210, 31);
        const QColor lakeColour(42, 111, 214);
        QTest::newRow("jpeg") << "scene.jpg" << sample << jpegSize << sun << sunColour;
        QTest::newRow("jpeg upper case")
            << "SCENE.JPEG" << copyOf("scene.jpg") << jpegSize << lake << lakeColour;
        // How some browsers save a JPEG.
        QTest::newRow("jfif") << "scene.jfif" << copyOf("scene.jpg") << jpegSize << sun
                              << sunColour;
        QTest::newRow("jpe") << "scene.JPE" << copyOf("scene.jpg") << jpegSize << lake
                             << lakeColour;
        // A camera's multi-picture file: JPEG pictures one after the other; the first shows.
        QTest::newRow("mpo, its first picture") << "scene.mpo" << std::function([] {
            return ReadAll(kSamples + QStringLiteral("scene.jpg")) +
                   ReadAll(kSamples + QStringLiteral("mosaic.jpg"));
        }) << jpegSize << sun << sunColour;
        QTest::newRow("bitmap") << "scene.bmp" << sample << QSize(320, 240) << sun << sunColour;
        QTest::newRow("png") << "scene.png" << sample << QSize(400, 300) << lake << lakeColour;
        QTest::newRow("apng") << "scene.apng" << copyOf("scene.png") << QSize(400, 300) << lake
                              << lakeColour;
        QTest::newRow("pnm, read by Qt's Netpbm reader") << "scene.pnm" << std::function([] {
            QByteArray ppm;
            QBuffer buffer(&ppm);
            buffer.open(QIODevice::WriteOnly);
            QImage(kSamples + QStringLiteral("scene.png")).save(&buffer, "ppm");
            return ppm;
        }) << QSize(400, 300) << lake << lakeColour;
        // The metafiles' scene: the sun and the grass.
        QTest::newRow("emf") << "shapes.emf" << sample << QSize(400, 300) << QPoint(335, 65)
                             << QColor(255, 208, 0);
        QTest::newRow("wmf") << "shapes.wmf" << sample << QSize(400, 300) << QPoint(20, 290)
                             << QColor(48, 128, 48);
    }

    void samplesLoad() {
        QFETCH(QString, name);
        QFETCH(std::function<QByteArray()>, bytes);
        QFETCH(QSize, ownSize);
        QFETCH(QPoint, probe);
        QFETCH(QColor, colour);
        QString path = kSamples + name;
        if (bytes) {
            path = Temp(name);
            Write(path, bytes());
        }
        // A sample that fails is this row's failure, with its text, not the end of the run.
        const QString error = ErrorOf(path);
        QVERIFY2(error == QLatin1String("(loaded)"), qPrintable(error));
        const picture::client::LoadedPicture picture =
            testload::LoadPicture(path, kBoardAndThumbnail);
        QCOMPARE(picture.size, ownSize);
        QVERIFY(!picture.drawnAtOwnSize);
        QCOMPARE(picture.renderings.size(), kBoardAndThumbnail.size());
        for (std::size_t i = 0; i < kBoardAndThumbnail.size(); ++i) {
            QCOMPARE(picture.renderings[i].size(), kBoardAndThumbnail[i]);
            QCOMPARE(picture.renderings[i].format(), QImage::Format_ARGB32_Premultiplied);
        }
        const QRgb board = picture.renderings[0].pixel(probe);
        QVERIFY2(Near(board, colour, 12), qPrintable(QColor(board).name()));
        // The thumbnail shows the same place of the picture.
        const QRgb thumb =
            picture.renderings[1].pixel(probe.x() * 160 / 400, probe.y() * 100 / 300);
        QVERIFY2(Near(thumb, colour, 40), qPrintable(QColor(thumb).name()));
    }

    // The 56-byte header (the 40-byte one plus the bit masks), which Qt's reader alone refuses.
    void maskedHeaderBitmap() {
        QByteArray bmp;
        QDataStream out(&bmp, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 pixels[2][2] = {{0x00FF0000, 0x0000FF00}, {0x000000FF, 0x00FFFFFF}};
        out.writeRawData("BM", 2);
        out << quint32(14 + 56 + 16) << quint32(0) << quint32(14 + 56);
        out << quint32(56) << qint32(2) << qint32(-2) << quint16(1) << quint16(32) << quint32(3)
            << quint32(16) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
        out << quint32(0x00FF0000) << quint32(0x0000FF00) << quint32(0x000000FF) << quint32(0);
        for (const auto& row : pixels)
            out << row[0] << row[1];
        const QString path = Temp(QStringLiteral("masked.bmp"));
        Write(path, bmp);
        const picture::client::LoadedPicture picture = testload::LoadPicture(path, {QSize(2, 2)});
        QCOMPARE(picture.size, QSize(2, 2));
        const QImage& r = picture.renderings[0];
        QCOMPARE(r.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(r.pixel(1, 0), qRgb(0, 255, 0));
        QCOMPARE(r.pixel(0, 1), qRgb(0, 0, 255));
        QCOMPARE(r.pixel(1, 1), qRgb(255, 255, 255));
    }

    void iconDrawnAtOwnSize() {
        const QImage icon = QImage(kSamples + QStringLiteral("badge.ico"))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(icon.size(), QSize(48, 48));
        const std::vector<QSize> targets = {QSize(400, 300), QSize(160, 100), QSize(40, 30)};
        const picture::client::LoadedPicture picture =
            testload::LoadPicture(kSamples + QStringLiteral("badge.ico"), targets);
        QCOMPARE(picture.size, QSize(48, 48));
        QVERIFY(picture.drawnAtOwnSize);
        QCOMPARE(picture.renderings.size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const QImage& r = picture.renderings[i];
            QCOMPARE(r.size(), targets[i]);
            for (const QPoint p : {QPoint(24, 24), QPoint(0, 0), QPoint(39, 29), QPoint(5, 24)})
                QCOMPARE(r.pixel(p), icon.pixel(p));
            if (r.width() > 48) {
                QCOMPARE(qAlpha(r.pixel(48, 10)), 0);
                QCOMPARE(qAlpha(r.pixel(r.width() - 1, r.height() - 1)), 0);
            }
        }
    }

    // An icon of four entries, smallest first as icons are usually stored, each a flat colour:
    // the largest entry that fits the largest rendering is drawn, at its own size.
    void iconShowsLargestEntryThatFits_data() {
        QTest::addColumn<std::vector<QSize>>("targets");
        QTest::addColumn<int>("damaged"); // the side of the entry cut short, if any
        QTest::addColumn<int>("shown");   // the side of the entry drawn
        const std::vector<QSize> board = {{400, 300}, {160, 100}};
        QTest::newRow("board") << board << 0 << 256;
        QTest::newRow("board at twice the scale") << std::vector<QSize>{{800, 600}} << 0 << 256;
        QTest::newRow("a board too small for 256") << std::vector<QSize>{{200, 150}} << 0 << 48;
        QTest::newRow("smaller than every entry") << std::vector<QSize>{{12, 12}} << 0 << 16;
        // A file cut short, or an entry otherwise damaged: the next best entry shows instead.
        QTest::newRow("largest entry damaged") << board << 256 << 48;
    }

    void iconShowsLargestEntryThatFits() {
        QFETCH(std::vector<QSize>, targets);
        QFETCH(int, damaged);
        QFETCH(int, shown);
        const std::map<int, QColor> colours = {
            {16, Qt::red}, {32, Qt::green}, {48, Qt::blue}, {256, Qt::yellow}};
        QByteArray entries;
        QByteArray images;
        const int headerBytes = 6 + 16 * static_cast<int>(colours.size());
        for (const auto& [side, colour] : colours) {
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(colour);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(image.save(&buffer, "png"));
            if (side == damaged) {
                png.truncate(png.size() / 2);
            }
            QDataStream entry(&entries, QIODevice::Append);
            entry.setByteOrder(QDataStream::LittleEndian);
            entry << quint8(side % 256) << quint8(side % 256) << quint8(0) << quint8(0)
                  << quint16(1) << quint16(32) << quint32(png.size())
                  << quint32(headerBytes + images.size());
            images += png;
        }
        QByteArray ico;
        QDataStream out(&ico, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint16(0) << quint16(1) << quint16(colours.size());
        ico += entries + images;
        const QString path = Temp(QStringLiteral("sizes.ico"));
        Write(path, ico);
        const picture::client::LoadedPicture picture = testload::LoadPicture(path, targets);
        QCOMPARE(picture.size, QSize(shown, shown));
        QVERIFY(picture.drawnAtOwnSize);
        const QImage& board = picture.renderings.front();
        const int inside = std::min({shown, board.width(), board.height()}) - 1;
        QCOMPARE(QColor(board.pixel(inside, inside)), colours.at(shown));
        if (shown < board.width()) {
            QCOMPARE(qAlpha(board.pixel(shown, 0)), 0);
        }
    }

    // SVG as tools write it today: SVG 2's plain href, without the xlink namespace, on <image>
    // and <use>. What it names inside the document or carries as data is drawn; what lies outside
    // is not (the sandbox tests show that it is not even opened).
    void svgPlainHref_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QColor>("colour"); // at the middle of the board's upper left quarter
        const QByteArray blue = "<rect width=\"400\" height=\"300\" fill=\"#0000ff\"/>";
        const QByteArray quarter = "x=\"0\" y=\"0\" width=\"200\" height=\"150\"";
        const QByteArray red = "data:image/png;base64," + PngOf(Qt::red).toBase64();
        const QByteArray green = "data:image/png;base64," + PngOf(Qt::green).toBase64();
        QTest::newRow("image of data")
            << blue + "<image " + quarter + " href=\"" + red + "\"/>" << QColor(Qt::red);
        QTest::newRow("image of data over an xlink:href")
            << blue + "<image " + quarter + " href=\"" + red +
                   "\" xmlns:xlink=\"http://www.w3."
                   "org/1999/xlink\" xlink:href=\"" +
                   green + "\"/>"
            << QColor(Qt::red);
        QTest::newRow("use of an element") << blue + "<defs><rect id=\"r\" " + quarter +
                                                  " fill=\"#00ff00\"/></defs>"
                                                  "<use href=\"#r\"/>"
                                           << QColor(Qt::green);
        QTest::newRow("use of an element in a group")
            << blue + "<defs><g id=\"g\"><rect " + quarter +
                   " fill=\"#00ff00\"/></g></defs>"
                   "<use href=\" #g\" x=\"0\"/>"
            << QColor(Qt::green);
        QTest::newRow("image of a file") << blue + "<image " + quarter + " href=\"file://" +
                                                QFile::encodeName(Temp("red.png")) + "\"/>"
                                         << QColor(Qt::blue);
        QTest::newRow("image of a web address")
            << blue + "<image " + quarter + " href=\"http://127.0.0.1:9/red.png\"/>"
            << QColor(Qt::blue);
    }

    void svgPlainHref() {
        QFETCH(QByteArray, body);
        QFETCH(QColor, colour);
        Write(Temp(QStringLiteral("red.png")), PngOf(Qt::red));
        const QString path = Temp(QStringLiteral("href.svg"));
        Write(path, BoardSvg(body));
        const picture::client::LoadedPicture picture = LoadedOrFailed(path);
        QCOMPARE(picture.renderings.size(), kBoardAndThumbnail.size());
        const QRgb board = picture.renderings[0].pixel(100, 75);
        QVERIFY2(Near(board, colour, 2), qPrintable(QColor(board).name()));
    }

    // CSS's font shorthand, in a style attribute or a style sheet, sizes text as the longhands it
    // stands for do: the rendered ink covers the same box. One that is not valid is ignored, as
    // a browser ignores it, and the text is still drawn.
    void svgFontShorthand_data() {
        QTest::addColumn<QByteArray>("shorthand");
        QTest::addColumn<QByteArray>("longhands");
        QTest::addColumn<int>("minHeight"); // of the ink: text as small as QtSvg's default is less
        const QByteArray text = "<text x=\"10\" y=\"200\">Hello</text>";
        const auto styled = [](const QByteArray& style) {
            return "<text x=\"10\" y=\"200\" style=\"" + style + "\">Hello</text>";
        };
        QTest::newRow("style attribute")
            << styled("font: bold 40px serif")
            << styled("font-weight:bold;font-size:40px;font-family:serif") << 25;
        QTest::newRow("style attribute, every part")
            << styled("fill:#000; font: italic small-caps 700 30px/1.2 'DejaVu Sans', sans-serif")
            << styled("fill:#000;font-style:italic;font-variant:small-caps;font-weight:700;"
                      "font-size:30px;line-height:1.2;font-family:'DejaVu Sans', sans-serif")
            << 20;
        QTest::newRow("style sheet")
            << "<style>text { font: bold 40px serif }</style>" + text
            << "<style>text { font-weight: bold; font-size: 40px; font-family: serif }</style>" +
                   text
            << 25;
        QTest::newRow("style sheet in CDATA, every part")
            << QByteArray(
                   "<style><![CDATA[ .t { font: italic small-caps 700 30px/1.2 'DejaVu Sans', "
                   "sans-serif } ]]></style><text class=\"t\" x=\"10\" y=\"200\">Hello</text>")
            << QByteArray("<style><![CDATA[ .t { font-style: italic; font-variant: small-caps; "
                          "font-weight: "
                          "700; font-size: 30px; line-height: 1.2; font-family: 'DejaVu Sans', "
                          "sans-serif } "
                          "]]></style><text class=\"t\" x=\"10\" y=\"200\">Hello</text>")
            << 20;
        QTest::newRow("shorthand resets a longhand before it")
            << styled("font-size:80px; font: 30px serif")
            << styled("font-size:30px;font-family:serif") << 20;
        QTest::newRow("malformed, without a size")
            << styled("font: bold serif; fill: #000") << styled("fill: #000") << 1;
        QTest::newRow("malformed, in a sheet")
            << "<style>text { font: 40px }</style>" + text << text << 1;
    }

    void svgFontShorthand() {
        QFETCH(QByteArray, shorthand);
        QFETCH(QByteArray, longhands);
        QFETCH(int, minHeight);
        QRect boxes[2];
        for (int i = 0; i < 2; ++i) {
            const QString path = Temp(QStringLiteral("font-%1.svg").arg(i));
            Write(path, BoardSvg(i == 0 ? shorthand : longhands));
            const picture::client::LoadedPicture picture = LoadedOrFailed(path);
            QCOMPARE(picture.renderings.size(), kBoardAndThumbnail.size());
            boxes[i] = InkBox(picture.renderings[0]);
        }
        QCOMPARE(boxes[0], boxes[1]);
        QVERIFY2(boxes[0].height() >= minHeight, qPrintable(QString::number(boxes[0].height())));
    }

    // A tiny file that claims a huge picture fails at once instead of decoding or allocating.
    // A progressive one is held whole by libjpeg, and gets the cap of pictures decoded whole.
    void hugeDeclaredJpegFailsFast_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<QString>("expected");
        // libjpeg's own text stays for what libjpeg refuses; our caps are worded as caps.
        const QString libjpegLimit = QStringLiteral("JPEG error #%1").arg(JERR_IMAGE_TOO_BIG);
        const QString pastCaps =
            QStringLiteral("The picture is too large or took too long to load");
        QTest::newRow("over 256 Mi pixels") << 20000 << 20000 << false << pastCaps;
        QTest::newRow("beyond libjpeg's limit") << 65535 << 65535 << false << libjpegLimit;
        QTest::newRow("very wide, past the cap") << 65000 << 4200 << false << pastCaps;
        // The largest phone cameras' photos: 200 megapixels.
        QTest::newRow("16320 x 12240") << 16320 << 12240 << false << "(loaded)";
        QTest::newRow("progressive, past the cap for whole pictures")
            << 8193 << 8192 << true << pastCaps;
        // Its scans hold the sample's data only: libjpeg shows the rest grey.
        QTest::newRow("progressive, at the cap") << 8192 << 8192 << true << "(loaded)";
    }

    void hugeDeclaredJpegFailsFast() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, progressive);
        QFETCH(QString, expected);
        const QString path = Temp(QStringLiteral("huge.jpg"));
        const QByteArray bytes = JpegClaiming(width, height, progressive);
        QVERIFY(!bytes.isEmpty());
        Write(path, bytes);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ErrorOf(path), expected);
        // Refused from the header: far within the CPU budget, which a decode of the declared
        // size would use up. A hang guard, not a speed test.
        if (expected != QLatin1String("(loaded)")) {
            QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        }
    }

    // libjpeg only warns about a file cut inside its data: the picture loads, the rest is grey.
    void truncatedJpegStillLoads() {
        const QByteArray whole = ReadAll(kSamples + QStringLiteral("scene.jpg"));
        const QString path = Temp(QStringLiteral("cut.jpg"));
        Write(path, whole.left(whole.size() / 3));
        const picture::client::LoadedPicture cut = testload::LoadPicture(path, kBoardAndThumbnail);
        const picture::client::LoadedPicture full =
            testload::LoadPicture(kSamples + QStringLiteral("scene.jpg"), kBoardAndThumbnail);
        QCOMPARE(cut.size, QSize(800, 600));
        QCOMPARE(cut.renderings[0].pixel(10, 5), full.renderings[0].pixel(10, 5));
        QVERIFY(Near(cut.renderings[0].pixel(200, 295), QColor(128, 128, 128), 8));
    }

    // The helper runs under an address-space and CPU limit, and whatever it or its reply does
    // wrong is only the format's own error text. Fake helpers show both; how a load that ends
    // at its budget is worded is test_load_budget's.
    void helperLimitsAndFailures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("reply"); // what the fake helper writes, when not the script
        QTest::addColumn<QString>("expected");
        const QString lost = QStringLiteral("JPEG error #%1").arg(JERR_OUT_OF_MEMORY);
        const QByteArray real = QByteArray("exec '" TESSAROLL_HELPER "' \"$@\"\n");
        QTest::newRow("limits applied")
            << "shapes.emf"
            << "{ ulimit -v; ulimit -t; } >\"$0.limits\"\n" + real << QByteArray() << "(loaded)";
        QTest::newRow("crash") << "scene.jpg" << QByteArray("kill -SEGV $$\n") << QByteArray()
                               << lost;
        QTest::newRow("failure exit")
            << "shapes.emf" << QByteArray("cat \"$0.reply\"; exit 3\n")
            << Reply(0, {400, 300}, {{400, 300}, {160, 100}}) << "Metafile is not valid";
        QTest::newRow("garbage") << "shapes.wmf" << QByteArray("echo svg; echo '<not svg'\n")
                                 << QByteArray() << "Metafile is not valid";
        QTest::newRow("nothing") << "scene.bmp" << QByteArray("exit 0\n") << QByteArray()
                                 << "Bitmap image is not valid";
        const QByteArray good = Reply(0, {400, 300}, {{400, 300}, {160, 100}});
        QTest::newRow("whole reply") << "scene.png" << QByteArray() << good << "(loaded)";
        QTest::newRow("cut short")
            << "scene.png" << QByteArray() << good.chopped(1) << "Bitmap image is not valid";
        QTest::newRow("one byte too many")
            << "scene.png" << QByteArray() << good + 'x' << "Bitmap image is not valid";
        QTest::newRow("larger than asked")
            << "badge.ico" << QByteArray() << Reply(0, {400, 300}, {{4000, 3000}, {160, 100}})
            << "Icon image is not valid";
        QTest::newRow("fewer renderings")
            << "scene.png" << QByteArray() << Reply(0, {400, 300}, {{400, 300}})
            << "Bitmap image is not valid";
        QByteArray version = good;
        version[4] = char(picture::protocol::kVersion + 1);
        QTest::newRow("other version")
            << "scene.png" << QByteArray() << version << "Bitmap image is not valid";
        QTest::newRow("jpeg failure passed on")
            << "scene.jpg" << QByteArray() << Failure(JERR_NO_SOI)
            << QStringLiteral("JPEG error #%1").arg(JERR_NO_SOI);
        QTest::newRow("jpeg failure without a number")
            << "scene.jpg" << QByteArray() << Failure(0) << lost;
        QTest::newRow("jpeg failure with a made-up number")
            << "scene.jpg" << QByteArray() << Failure(100000) << lost;
        // Each failure the helper can name, worded for the kind the game asked for.
        using Why = picture::protocol::Failure;
        QTest::newRow("jpeg that cannot be read")
            << "scene.jpg" << QByteArray() << Refusal(Why::CannotRead)
            << QStringLiteral("JPEG error #%1").arg(JERR_FILE_READ);
        const QString tooLarge =
            QStringLiteral("The picture is too large or took too long to load");
        QTest::newRow("jpeg too large")
            << "scene.jpg" << QByteArray() << Refusal(Why::TooLarge) << tooLarge;
        QTest::newRow("jpeg not valid")
            << "scene.jpg" << QByteArray() << Refusal(Why::NotValid) << lost;
        QTest::newRow("metafile too large")
            << "shapes.wmf" << QByteArray() << Refusal(Why::TooLarge) << tooLarge;
        QTest::newRow("jpeg number for a bitmap")
            << "scene.bmp" << QByteArray() << Failure(JERR_NO_SOI) << "Bitmap image is not valid";
        QTest::newRow("number with another failure")
            << "scene.jpg" << QByteArray() << Refusal(Why::CannotRead, JERR_NO_SOI) << lost;
    }

    void helperLimitsAndFailures() {
        QFETCH(QString, file);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        const QString helper = Temp(QStringLiteral("fake-helper.sh"));
        QFile::remove(helper);
        QFile::remove(helper + ".limits");
        Write(helper,
              "#!/bin/sh\n" + (script.isEmpty() ? QByteArray("cat \"$0.reply\"\n") : script));
        Write(helper + ".reply", reply);
        QFile(helper).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
        const QString error = [&] {
            const testenv::ScopedEnv override("TESSAROLL_PICTURE_HELPER", helper.toLocal8Bit());
            return ErrorOf(kSamples + file);
        }();
        QCOMPARE(error, expected);
        if (QFile::exists(helper + ".limits")) // 1 GiB in KiB, then CPU seconds
            QCOMPARE(ReadAll(helper + ".limits").split('\n').mid(0, 2),
                     QList<QByteArray>({"1048576", "2"}));
    }

    // The helper decodes the file the game opened, even when its name points elsewhere by then:
    // the name is swapped just before the real helper starts.
    void helperReadsTheOpenedFile() {
        const QString path = Temp(QStringLiteral("swapped.bmp"));
        const QString other = Temp(QStringLiteral("swapped-in.bmp"));
        Write(path, ReadAll(kSamples + QStringLiteral("scene.bmp")));
        Write(other, QByteArray("BM this is not a bitmap at all"));
        const QString helper = Temp(QStringLiteral("swapping-helper.sh"));
        Write(helper, "#!/bin/sh\nmv -f '" + QFile::encodeName(other) + "' '" +
                          QFile::encodeName(path) +
                          "' || exit 3\nexec '" TESSAROLL_HELPER "' \"$@\"\n");
        QFile(helper).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
        picture::client::PictureJob job;
        QSignalSpy finished(&job, &picture::client::PictureJob::finished);
        const bool ended = [&] {
            const testenv::ScopedEnv override("TESSAROLL_PICTURE_HELPER", helper.toLocal8Bit());
            job.Start(path, kBoardAndThumbnail);
            return finished.wait(15000);
        }();
        QVERIFY(ended);
        QVERIFY(!QFile::exists(other)); // swapped
        QVERIFY2(job.Picture().has_value(), qPrintable(job.Error()));
        QCOMPARE(job.Picture()->size, QSize(320, 240));
    }

    // Hostile files, one per kind of attack, made here: each ends quickly with its outcome.
    void hostileFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString jpegError = QStringLiteral("JPEG error #%1");
        QTest::newRow("progressive scan repeated")
            << "scans.jpg" << jpegError.arg(JERR_BAD_PROGRESSION);
        QTest::newRow("endless device") << "zero.svgz"
                                        << "Bitmap image is not valid";
        QTest::newRow("endless device as jpeg") << "zero.jpg" << jpegError.arg(JERR_FILE_READ);
        QTest::newRow("silent pipe") << "pipe.jpg" << jpegError.arg(JERR_FILE_READ);
        QTest::newRow("compressed bomb") << "bomb.svgz"
                                         << "The picture is too large or took too long to load";
        QTest::newRow("huge text chunks") << "text.png"
                                          << "(loaded)";
        QTest::newRow("huge translucent canvas") << "canvas.svg"
                                                 << "(loaded)";
        QTest::newRow("sparse giant bitmap") << "sparse.bmp"
                                             << "Bitmap image is not valid";
        QTest::newRow("sparse giant webp") << "sparse.webp"
                                           << "Bitmap image is not valid";
        // Converting and drawing a million lines costs more than the helper's CPU limit.
        QTest::newRow("million lines") << "lines-million.emf"
                                       << "The picture is too large or took too long to load";
        QTest::newRow("million elements") << "elements.svg"
                                          << "Bitmap image is not valid";
    }

    // Metafiles are bounded by the work they cause, not by how many records or points they hold:
    // each of these costs little to draw, loads and is drawn where its lines are.
    void heavyMetafilesLoad_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("inked"); // a point of the board rendering that is drawn on
        // Thin lines across the whole frame: 50 polylines of 1,000 random points.
        QTest::newRow("scatter plot") << "scatter.emf" << QPoint(200, 150);
        // 24,000 segments from top to bottom, with a pen made 40 wide by EMR_CREATEPEN, which
        // libemf2svg draws one unit wide.
        QTest::newRow("long zigzags") << "lines.emf" << QPoint(37, 299);
        QTest::newRow("60,000 records") << "many-records.emf" << QPoint(200, 150);
        // A million records that move the pen and draw nothing.
        QTest::newRow("million empty records") << "records.emf" << QPoint();
    }

    void heavyMetafilesLoad() {
        QFETCH(QString, name);
        QFETCH(QPoint, inked);
        const QString path = Temp(name);
        QFile::remove(path);
        MakeHostile(path);
        const picture::client::LoadedPicture picture = LoadedOrFailed(path);
        QCOMPARE(picture.renderings.size(), kBoardAndThumbnail.size());
        const QImage& board = picture.renderings[0];
        QCOMPARE(board.size(), kBoardAndThumbnail[0]);
        if (!inked.isNull())
            QCOMPARE_GT(qAlpha(board.pixel(inked)), 128);
    }

    // Windows draws a pen of width 0, and any pen no wider than a pixel, one pixel wide whatever
    // the mapping; a wider pen is as wide as the mapping makes it. A horizontal line across the
    // frame, its width measured down a column of the board and of the thumbnail.
    void metafilePenWidths_data() {
        QTest::addColumn<bool>("geometric"); // EMR_EXTCREATEPEN with PS_GEOMETRIC, or EMR_CREATEPEN
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("magnified"); // by the world transform
        QTest::addColumn<double>("onBoard");
        QTest::addColumn<double>("onThumbnail"); // 299 units down to 100 pixels
        QTest::newRow("width 0") << false << 0 << 1 << 1.0 << 1.0;
        QTest::newRow("width 0 magnified") << false << 0 << 4 << 1.0 << 1.0;
        QTest::newRow("geometric one unit") << true << 1 << 1 << 1.0 << 1.0;
        QTest::newRow("geometric wide") << true << 9 << 1 << 9.0 << 3.0;
        QTest::newRow("geometric one unit magnified") << true << 1 << 4 << 4.0 << 1.34;
    }

    void metafilePenWidths() {
        QFETCH(bool, geometric);
        QFETCH(int, width);
        QFETCH(int, magnified);
        QFETCH(double, onBoard);
        QFETCH(double, onThumbnail);
        const QString path = Temp(QStringLiteral("pen.emf"));
        Write(path, HorizontalLine(geometric, width, magnified));
        const picture::client::LoadedPicture picture = LoadedOrFailed(path);
        QCOMPARE(picture.renderings.size(), kBoardAndThumbnail.size());
        const double board = InkDown(picture.renderings[0], 200);
        const double thumbnail = InkDown(picture.renderings[1], 80);
        QVERIFY2(qAbs(board - onBoard) < 0.3, qPrintable(QString::number(board)));
        QVERIFY2(qAbs(thumbnail - onThumbnail) < 0.3, qPrintable(QString::number(thumbnail)));
    }

    // Tens of thousands of points in one polyline are drawn, whole, where the lines are.
    void densePolylinesLoad() {
        const QString path = Temp(QStringLiteral("plot.emf"));
        Write(path, WavePlot());
        picture::client::LoadedPicture picture;
        try {
            picture = testload::LoadPicture(path, kBoardAndThumbnail);
        } catch (const tk::Exception& e) {
            QFAIL(qPrintable(e.Message()));
        }
        const QImage& board = picture.renderings[0];
        for (const int row : kWaveRows) {
            for (const int x : {2, 100, 199, 333, 397}) {
                QVERIFY2(Near(board.pixel(x, row), QColor(255, 0, 0), 12),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(row)));
                QCOMPARE(qAlpha(board.pixel(x, row + 45)), 0);
            }
        }
    }

    void hostileFiles() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString path = Temp(name);
        QFile::remove(path);
        MakeHostile(path);
        // A file that ends at a limit shows the same with a CPU budget of one second, which is
        // all it then burns.
        const bool atALimit = expected.startsWith(QLatin1String("The picture is too large"));
        const picture::runner::LoadBudget budget =
            atALimit ? picture::runner::LoadBudget{1, 8000} : picture::runner::kUnattended;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ErrorOf(path, budget), expected);
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
    }

    void nameFilters() {
        const QStringList filters = picture::client::PictureNameFilters();
        const QStringList standard = {"All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)",
                                      "JPEG Image File (*.jpg)",
                                      "JPEG Image File (*.jpeg)",
                                      "Bitmaps (*.bmp)",
                                      "Icons (*.ico)",
                                      "Enhanced Metafiles (*.emf)",
                                      "Metafiles (*.wmf)"};
        QCOMPARE(filters.mid(1, 6), standard.mid(1));
        const QStringList extra = filters.mid(7);
        // "All" lists every extension that loads, the classic six first.
        QVERIFY2(filters[0].startsWith(standard[0].chopped(1) + " *."), qPrintable(filters[0]));
        for (const QString& f : extra) {
            for (const QString& mask : f.mid(f.indexOf('(') + 1).chopped(1).split(' ')) {
                QVERIFY2(filters[0].contains(" " + mask + " ") ||
                             filters[0].endsWith(" " + mask + ")"),
                         qPrintable(mask));
            }
        }
        // The table's further kinds, in its order, then Qt's other readers, sorted.
        const QStringList kinds = {"JPEG Image File (*.jfif *.jpe *.mpo)",
                                   "PNG Images (*.png *.apng)",
                                   "TIFF Images (*.tif *.tiff)",
                                   "WebP Images (*.webp)",
                                   "SVG Images (*.svg *.svgz)",
                                   "HEIF Images (*.heic *.heif *.hif)",
                                   "AVIF Images (*.avif)",
                                   "JPEG XL Images (*.jxl)",
                                   "PNM Images (*.pnm)"};
        QCOMPARE(extra.mid(0, kinds.size()), kinds);
        const QStringList readers = extra.mid(kinds.size());
        QStringList sorted = readers;
        sorted.sort();
        QCOMPARE(readers, sorted);
        QVERIFY(readers.contains("GIF Images (*.gif)"));
        const QRegularExpression shape(
            QStringLiteral("^([A-Z0-9]+) Images \\(\\*\\.([a-z0-9]+)\\)$"));
        for (const QString& f : readers) {
            const auto m = shape.match(f);
            QVERIFY2(m.hasMatch(), qPrintable(f));
            QCOMPARE(m.captured(1).toLower(), m.captured(2));
        }
        // Every extension has one row, and only one.
        QStringList masks;
        for (const QString& f : filters.mid(1)) {
            masks << f.mid(f.indexOf('(') + 1).chopped(1).split(' ');
        }
        QCOMPARE(QSet<QString>(masks.begin(), masks.end()).size(), masks.size());
    }

    void previewFitsKeepingProportions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("own");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("jpeg reduced") << "scene.jpg" << QSize(800, 600) << QSize(200, 150);
        QTest::newRow("icon not enlarged") << "badge.ico" << QSize(48, 48) << QSize(48, 48);
        QTest::newRow("wmf") << "shapes.wmf" << QSize(400, 300) << QSize(200, 150);
        QTest::newRow("emf") << "shapes.emf" << QSize(400, 300) << QSize(200, 150);
    }

    void previewFitsKeepingProportions() {
        QFETCH(QString, name);
        QFETCH(QSize, own);
        QFETCH(QSize, shown);
        const picture::client::LoadedPicture picture =
            testload::LoadPicturePreview(kSamples + name, QSize(200, 200));
        QCOMPARE(picture.size, own);
        QVERIFY(!picture.drawnAtOwnSize);
        QCOMPARE(picture.renderings.size(), std::size_t(1));
        QCOMPARE(picture.renderings[0].size(), shown);
    }
};

namespace {

void Put16(QByteArray& b, int v) {
    b += char(v >> 8);
    b += char(v & 0xFF);
}

// A grey progressive JPEG of 5000 x 5000 (within the cap of pictures held whole) whose one DC
// refinement scan is repeated a thousand times. The scans carry no data: libjpeg reads each as
// zeros, at the full cost of a scan.
QByteArray ScanBomb() {
    QByteArray b("\xFF\xD8", 2);
    b += QByteArray("\xFF\xDB", 2);
    Put16(b, 67);
    b += char(0);
    b += QByteArray(64, 1);
    b += QByteArray("\xFF\xC2", 2);
    Put16(b, 11);
    b += char(8);
    Put16(b, 5000);
    Put16(b, 5000);
    b += QByteArray("\x01\x01\x11\x00", 4);
    b += QByteArray("\xFF\xC4", 2); // one DC code of one bit: difference 0
    Put16(b, 2 + 17 + 1);
    b += char(0x00);
    b += char(1);
    b += QByteArray(15, 0);
    b += char(0);
    const auto scan = [&b](int ah, int al) {
        b += QByteArray("\xFF\xDA", 2);
        Put16(b, 8);
        b += QByteArray("\x01\x01\x00\x00\x00", 5);
        b += char(ah << 4 | al);
    };
    scan(0, 1);
    for (int i = 0; i < 1000; ++i)
        scan(1, 0);
    b += QByteArray("\xFF\xD9", 2);
    return b;
}

QByteArray Gzip(const QByteArray& data) {
    QByteArray out(qsizetype(compressBound(uLong(data.size()))) + 64, 0);
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out << quint32(data.size());
    b += type + data;
    const QByteArray body = type + data;
    QDataStream crc(&b, QIODevice::Append);
    crc << quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    return b;
}

// An EMF of 400 x 300 around the given records, which are written by body.
template <typename Body> QByteArray Metafile(int records, Body body) {
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(1) << quint32(108) << qint32(0) << qint32(0) << qint32(399) << qint32(299)
        << qint32(0) << qint32(0) << qint32(10583) << qint32(7937) << quint32(0x464D4520)
        << quint32(0x10000) << quint32(0) << quint32(records + 2) << quint16(2) << quint16(0)
        << quint32(0) << quint32(0) << quint32(0) << qint32(1024) << qint32(768) << qint32(271)
        << qint32(203) << quint32(0) << quint32(0) << quint32(0) << qint32(271000)
        << qint32(203000);
    body(out);
    out << quint32(14) << quint32(20) << quint32(0) << quint32(16) << quint32(20);
    const int size = int(b.size());
    b[48] = char(size & 0xFF);
    b[49] = char((size >> 8) & 0xFF);
    b[50] = char((size >> 16) & 0xFF);
    b[51] = char((size >> 24) & 0xFF);
    return b;
}

// Creates and selects a solid pen.
void SelectPen(QDataStream& out, int width, quint32 colorRef) {
    out << quint32(38) << quint32(28) << quint32(1) << quint32(0) << qint32(width) << qint32(0)
        << colorRef;
    out << quint32(37) << quint32(12) << quint32(1);
}

// An EMR_POLYLINE16 record.
void Polyline16(QDataStream& out, const std::vector<QPoint>& points) {
    out << quint32(87) << quint32(28 + points.size() * 4) << qint32(0) << qint32(0) << qint32(399)
        << qint32(299) << quint32(points.size());
    for (const QPoint& p : points)
        out << qint16(p.x()) << qint16(p.y());
}

// An EMF of 400 x 300 with long zigzag polylines, their pen made 40 wide by EMR_CREATEPEN.
QByteArray LongPolylines() {
    const int points = 8000, lines = 3;
    return Metafile(lines + 2, [&](QDataStream& out) {
        SelectPen(out, 40, 0x00FF0000);
        for (int l = 0; l < lines; ++l) {
            std::vector<QPoint> zigzag;
            for (int i = 0; i < points; ++i)
                zigzag.emplace_back((i * 37 + l) % 400, (i % 2) * 299);
            Polyline16(out, zigzag);
        }
    });
}

// Like a plot of measurements: three red polylines of 40,000 points each, every one a dense wave
// 80 high across the whole width, centred on the rows kWaveRows.
QByteArray WavePlot() {
    const int points = 40000;
    return Metafile(std::size(kWaveRows) + 2, [&](QDataStream& out) {
        SelectPen(out, 2, 0x000000FF);
        for (const int row : kWaveRows) {
            std::vector<QPoint> wave;
            for (int i = 0; i < points; ++i)
                wave.emplace_back(i * 400 / points, row + qRound(40 * std::sin(i * 2.0)));
            Polyline16(out, wave);
        }
    });
}

// A scatter plot: 50 thin polylines of 1,000 random points each across the whole frame.
QByteArray ScatterPlot() {
    const int lines = 50, points = 1000;
    QRandomGenerator random(23);
    return Metafile(lines + 2, [&](QDataStream& out) {
        SelectPen(out, 0, 0x00804000);
        for (int l = 0; l < lines; ++l) {
            std::vector<QPoint> scatter;
            for (int i = 0; i < points; ++i)
                scatter.emplace_back(random.bounded(400), random.bounded(300));
            Polyline16(out, scatter);
        }
    });
}

// A drawing of 60,000 records, more than many real metafiles have: short strokes in rows that ink
// the middle of the frame.
QByteArray ManyRecords() {
    const int rows = 150, columns = 200;
    return Metafile(2 * rows * columns + 2, [&](QDataStream& out) {
        SelectPen(out, 0, 0x00000000);
        for (int y = 75; y < 75 + rows; ++y) {
            for (int x = 100; x < 100 + columns; ++x) {
                out << quint32(27) << quint32(16) << qint32(x) << qint32(y);     // move to
                out << quint32(54) << quint32(16) << qint32(x + 1) << qint32(y); // line to
            }
        }
    });
}

// A line across the frame 148 units down, drawn with a pen of this width, under a world transform
// that magnifies by magnified.
QByteArray HorizontalLine(bool geometric, int width, int magnified) {
    return Metafile(5, [&](QDataStream& out) {
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        if (magnified != 1) // EMR_MODIFYWORLDTRANSFORM, MWT_SET
            out << quint32(36) << quint32(36) << float(magnified) << 0.0f << 0.0f
                << float(magnified) << 0.0f << 0.0f << quint32(4);
        if (geometric) { // EMR_EXTCREATEPEN: PS_GEOMETRIC, solid, BS_SOLID
            out << quint32(95) << quint32(52) << quint32(1) << quint32(0) << quint32(0)
                << quint32(0) << quint32(0) << quint32(0x10000) << quint32(width) << quint32(0)
                << quint32(0x00800000) << quint32(0) << quint32(0);
            out << quint32(37) << quint32(12) << quint32(1);
        } else {
            SelectPen(out, width, 0x00800000);
        }
        out << quint32(27) << quint32(16) << qint32(0) << qint32(148 / magnified);
        out << quint32(54) << quint32(16) << qint32(400 / magnified) << qint32(148 / magnified);
    });
}

// A million records, each moving the pen and, when draw, drawing a line there from the last point.
QByteArray MillionRecords(bool draw) {
    const int records = 1000000;
    return Metafile(records, [&](QDataStream& out) {
        for (int i = 0; i < records; ++i) // EMR_LINETO or EMR_MOVETOEX
            out << quint32(draw ? 54 : 27) << quint32(16) << qint32(i * 7 % 400)
                << qint32(i * 13 % 300);
    });
}

QByteArray MillionElements() {
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\">");
    for (int i = 0; i < 1000000; ++i)
        svg += "<rect width=\"2\" height=\"2\"/>";
    return svg + "</svg>";
}
} // namespace

void TestPictureLoader::MakeHostile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qint64 giant = 2LL * 1024 * 1024 * 1024;
    if (name == "scans.jpg") {
        Write(path, ScanBomb());
    } else if (name.startsWith("zero.")) {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (name == "pipe.jpg") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (name == "bomb.svgz") {
        QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">");
        svg += QByteArray(64 * 1024 * 1024, ' '); // twice what the helper inflates
        Write(path, Gzip(svg + "</svg>"));
    } else if (name == "text.png") {
        QByteArray png;
        QBuffer buffer(&png);
        QImage(40, 30, QImage::Format_RGB32).save(&buffer, "PNG");
        QByteArray text("Comment");
        text += '\0';
        text += '\0';
        QByteArray compressed(compressBound(100 * 1024 * 1024), 0);
        uLongf length = uLongf(compressed.size());
        compress2(reinterpret_cast<Bytef*>(compressed.data()), &length,
                  reinterpret_cast<const Bytef*>(QByteArray(100 * 1024 * 1024, 'a').constData()),
                  100 * 1024 * 1024, Z_BEST_SPEED);
        text += compressed.left(qsizetype(length));
        QByteArray chunks;
        for (int i = 0; i < 3; ++i)
            chunks += Chunk("zTXt", text);
        png.insert(8 + 25, chunks); // after the signature and the header chunk
        Write(path, png);
    } else if (name == "canvas.svg") {
        QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8000\" height=\"8000\">");
        for (int i = 0; i < 300; ++i)
            svg += QStringLiteral("<rect x=\"%1\" y=\"%1\" width=\"7000\" height=\"7000\" "
                                  "fill=\"#ff0000\" fill-opacity=\"0.1\"/>")
                       .arg(i * 3)
                       .toLatin1();
        Write(path, svg + "</svg>");
    } else if (name == "sparse.bmp" || name == "sparse.webp") {
        QByteArray head;
        if (name == "sparse.bmp") {
            QDataStream out(&head, QIODevice::WriteOnly);
            out.setByteOrder(QDataStream::LittleEndian);
            out.writeRawData("BM", 2);
            out << quint32(0) << quint32(0) << quint32(14 + 56) << quint32(56) << qint32(30000)
                << qint32(-17000) << quint16(1) << quint16(32) << quint32(3) << quint32(0)
                << qint32(2835) << qint32(2835) << quint32(0) << quint32(0) << quint32(0xFF0000)
                << quint32(0xFF00) << quint32(0xFF) << quint32(0);
        } else {
            head = QByteArray("RIFF\xF8\xFF\xFF\x7FWEBPVP8L", 16);
        }
        Write(path, head);
        QFile f(path);
        QVERIFY(f.resize(giant));
    } else if (name == "lines.emf") {
        Write(path, LongPolylines());
    } else if (name == "records.emf" || name == "lines-million.emf") {
        Write(path, MillionRecords(name == "lines-million.emf"));
    } else if (name == "scatter.emf") {
        Write(path, ScatterPlot());
    } else if (name == "many-records.emf") {
        Write(path, ManyRecords());
    } else if (name == "elements.svg") {
        Write(path, MillionElements());
    }
}

QTEST_MAIN(TestPictureLoader)
#include "test_picture_loader.moc"
