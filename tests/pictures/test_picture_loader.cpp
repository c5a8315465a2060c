// Loading pictures: the failure texts, the renderings of each kind and the metafile helper's
// limits.
#include "Exception.h"
#include "PictureLoader.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

namespace {

const QString kSamples = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/");
const std::vector<QSize> kBoardAndThumbnail = {QSize(400, 300), QSize(160, 100)};

QString ErrorOf(const QString& path) {
    try {
        tk::LoadPicture(path, kBoardAndThumbnail);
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
QByteArray JpegClaiming(int width, int height) {
    QByteArray jpeg = ReadAll(kSamples + QStringLiteral("scene.jpg"));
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

    void unreadableFile() {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        const QString path = Temp(QStringLiteral("locked.bmp"));
        QFile::copy(kSamples + QStringLiteral("scene.bmp"), path);
        QFile(path).setPermissions(QFileDevice::WriteOwner);
        QCOMPARE(ErrorOf(path),
                 QStringLiteral("Cannot open file \"%1\". Permission denied").arg(path));
    }

    void samplesLoad_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("ownSize");
        QTest::addColumn<QPoint>("probe");  // a point of the board rendering...
        QTest::addColumn<QColor>("colour"); // ...and the colour it must have there
        // The scene: the sun, upper right; the lake, lower right.
        QTest::newRow("jpeg") << "scene.jpg" << QSize(800, 600) << QPoint(320, 55)
                              << QColor(255, 210, 31);
        QTest::newRow("jpeg upper case")
            << "SCENE.JPEG" << QSize(800, 600) << QPoint(300, 260) << QColor(42, 111, 214);
        QTest::newRow("bitmap") << "scene.bmp" << QSize(320, 240) << QPoint(320, 55)
                                << QColor(255, 210, 31);
        QTest::newRow("png through Qt")
            << "scene.png" << QSize(400, 300) << QPoint(300, 260) << QColor(42, 111, 214);
        // The metafiles' scene: the sun and the grass.
        QTest::newRow("emf") << "shapes.emf" << QSize(400, 300) << QPoint(335, 65)
                             << QColor(255, 208, 0);
        QTest::newRow("wmf") << "shapes.wmf" << QSize(400, 300) << QPoint(20, 290)
                             << QColor(48, 128, 48);
    }

    void samplesLoad() {
        QFETCH(QString, name);
        QFETCH(QSize, ownSize);
        QFETCH(QPoint, probe);
        QFETCH(QColor, colour);
        QString path = kSamples + name;
        if (!QFile::exists(path)) { // a differently cased copy of a sample
            path = Temp(name);
            QFile::remove(path);
            QVERIFY(QFile::copy(kSamples + name.toLower().replace(".jpeg", ".jpg"), path));
        }
        const tk::LoadedPicture picture = tk::LoadPicture(path, kBoardAndThumbnail);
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
        const tk::LoadedPicture picture = tk::LoadPicture(path, {QSize(2, 2)});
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
        const tk::LoadedPicture picture =
            tk::LoadPicture(kSamples + QStringLiteral("badge.ico"), targets);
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

    // A tiny file that claims a huge picture fails at once instead of decoding or allocating.
    void hugeDeclaredJpegFailsFast_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("over 100 megapixels") << 20000 << 20000;
        QTest::newRow("beyond libjpeg's limit") << 65535 << 65535;
        QTest::newRow("very wide") << 65000 << 2000;
    }

    void hugeDeclaredJpegFailsFast() {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString path = Temp(QStringLiteral("huge.jpg"));
        const QByteArray bytes = JpegClaiming(width, height);
        QVERIFY(!bytes.isEmpty());
        Write(path, bytes);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ErrorOf(path), QStringLiteral("JPEG error #%1").arg(JERR_IMAGE_TOO_BIG));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }

    // libjpeg only warns about a file cut inside its data: the picture loads, the rest is grey.
    void truncatedJpegStillLoads() {
        const QByteArray whole = ReadAll(kSamples + QStringLiteral("scene.jpg"));
        const QString path = Temp(QStringLiteral("cut.jpg"));
        Write(path, whole.left(whole.size() / 3));
        const tk::LoadedPicture cut = tk::LoadPicture(path, kBoardAndThumbnail);
        const tk::LoadedPicture full =
            tk::LoadPicture(kSamples + QStringLiteral("scene.jpg"), kBoardAndThumbnail);
        QCOMPARE(cut.size, QSize(800, 600));
        QCOMPARE(cut.renderings[0].pixel(10, 5), full.renderings[0].pixel(10, 5));
        QVERIFY(Near(cut.renderings[0].pixel(200, 295), QColor(128, 128, 128), 8));
    }

    // The helper runs under an address-space and CPU limit, and whatever it does wrong is only
    // "Metafile is not valid". Fake helpers show both.
    void helperLimitsAndFailures_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("limits applied")
            << QByteArray("printf 'svg\\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%s\" "
                          "height=\"%s\"/>' \"$(ulimit -v)\" \"$(ulimit -t)\"\n")
            << QString("(loaded)");
        QTest::newRow("crash") << QByteArray("kill -SEGV $$\n") << QString("Metafile is not valid");
        QTest::newRow("failure") << QByteArray("echo svg; exit 3\n")
                                 << QString("Metafile is not valid");
        QTest::newRow("garbage") << QByteArray("echo svg; echo '<not svg'\n")
                                 << QString("Metafile is not valid");
        QTest::newRow("short raster") << QByteArray("echo 'raster 4 4 4 4'; printf abc\n")
                                      << QString("Metafile is not valid");
    }

    void helperLimitsAndFailures() {
        QFETCH(QByteArray, script);
        QFETCH(QString, expected);
        const QString helper = Temp(QStringLiteral("fake-helper.sh"));
        QFile::remove(helper);
        Write(helper, "#!/bin/sh\n" + script);
        QFile(helper).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
        qputenv("TESSAROLL_METAFILE_HELPER", helper.toLocal8Bit());
        const QString file = kSamples + (script.contains("raster") ? QStringLiteral("shapes.wmf")
                                                                   : QStringLiteral("shapes.emf"));
        QString error = ErrorOf(file);
        tk::LoadedPicture picture;
        if (error == QLatin1String("(loaded)"))
            picture = tk::LoadPicture(file, kBoardAndThumbnail);
        qunsetenv("TESSAROLL_METAFILE_HELPER");
        QCOMPARE(error, expected);
        if (expected == QLatin1String("(loaded)"))
            QCOMPARE(picture.size, QSize(1024 * 1024, 5)); // 1 GiB in KiB, 5 s
    }

    void nameFilters() {
        const QStringList filters = tk::PictureNameFilters();
        const QStringList standard = {"All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)",
                                      "JPEG Image File (*.jpg)",
                                      "JPEG Image File (*.jpeg)",
                                      "Bitmaps (*.bmp)",
                                      "Icons (*.ico)",
                                      "Enhanced Metafiles (*.emf)",
                                      "Metafiles (*.wmf)"};
        QCOMPARE(filters.mid(0, 7), standard);
        const QStringList extra = filters.mid(7);
        QVERIFY(extra.contains("PNG Images (*.png)"));
        QStringList sorted = extra;
        sorted.sort();
        QCOMPARE(extra, sorted);
        const QRegularExpression shape(
            QStringLiteral("^([A-Z0-9]+) Images \\(\\*\\.([a-z0-9]+)\\)$"));
        for (const QString& f : extra) {
            const auto m = shape.match(f);
            QVERIFY2(m.hasMatch(), qPrintable(f));
            QCOMPARE(m.captured(1).toLower(), m.captured(2));
            QVERIFY(
                !QStringList({"jpg", "jpeg", "bmp", "ico", "emf", "wmf"}).contains(m.captured(2)));
        }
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
        const tk::LoadedPicture picture = tk::LoadPicturePreview(kSamples + name, QSize(200, 200));
        QCOMPARE(picture.size, own);
        QVERIFY(!picture.drawnAtOwnSize);
        QCOMPARE(picture.renderings.size(), std::size_t(1));
        QCOMPARE(picture.renderings[0].size(), shown);
    }
};

QTEST_MAIN(TestPictureLoader)
#include "test_picture_loader.moc"
