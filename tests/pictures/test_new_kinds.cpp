// HEIF, AVIF and JPEG XL: loaded through the real picture helper, locked down, they show upright at
// their own size, and are refused with the player's texts when damaged or too large; decoded
// directly, each hands its colour profile to the sink before planning.
#include "picture/helper/AvifReader.h"
#include "picture/helper/HeifReader.h"
#include "picture/helper/JxlReader.h"
#include "picture/helper/RowSink.h"
#include "picture/helper/Streamed.h"
#include "tests/load/LoadPicture.h"
#include "toolkit/Exception.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Table-driven Qt tests push small HEIF, AVIF and JPEG XL fixtures through two routes. Two of the
// tests write bytes to a temporary file and load it with testload::LoadPicture, then compare
// either the rendered pixels or the message of the exception thrown. The third opens a fixture
// itself and runs a decoder on the descriptor, with RecordingSink noting which calls arrive and in
// what order. Oversized pictures are mostly made by patching the dimensions inside a good file, so
// no large HEIC or AVIF fixture is needed.
const QString kFixtures = QStringLiteral(TESSAROLL_SOURCE_DIR "/tests/pictures/fixtures/");
// The order matters: ShowsUpright takes renderings[0] to be the 400 x 300 board.
const std::vector<QSize> kBoardAndThumbnail = {QSize(400, 300), QSize(160, 100)};

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

// A file that cannot be opened reads as empty, so a missing fixture shows up later as a failed
// load or comparison, not here.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tolerance applies to each channel and is inclusive: with 12, a red of 243 passes for 255 and
// 242 does not, while 0 demands the exact colour. Alpha gets no tolerance, so a pixel left
// transparent fails whatever its colour.
bool Near(QRgb pixel, const QColor& expected, int tolerance) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance && qAlpha(pixel) == 255;
}

QString Describe(QRgb pixel) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(qRed(pixel))
        .arg(qGreen(pixel))
        .arg(qBlue(pixel))
        .arg(qAlpha(pixel));
}

// Every ispe property of the file (HEIF and AVIF: an image's coded width and height) set to size.
QByteArray Declaring(QByteArray file, quint32 width, quint32 height) {
    // The array is taken by value, so the caller's copy stays intact for its other rows. Bytes
    // without the property, such as those of an unreadable fixture, give an empty result instead
    // of an unpatched file that would load normally.
    qsizetype at = file.indexOf("ispe");
    if (at < 0) {
        return {};
    }
    // Counted from the four letters, version and flags fill bytes 4 to 7, width 8 to 11 and height
    // 12 to 15. The bound keeps a match near the end from being written past the array, and the
    // search resumes after the 16 bytes just handled.
    for (; at >= 0 && at + 16 <= file.size(); at = file.indexOf("ispe", at + 16)) {
        for (int i = 0; i < 4; ++i) {
            // Big-endian, highest byte first: 10,000 is 0x2710 and is stored as 00 00 27 10.
            file[at + 8 + i] = char(width >> (24 - 8 * i));
            file[at + 12 + i] = char(height >> (24 - 8 * i));
        }
    }
    return file;
}

// What a decoder tells its sink, in order.
class RecordingSink : public picture::helper::RowSink {
  public:
    std::string calls; // P(resent), L(plan), S(tart), R(ow), each once a call but rows
    std::vector<std::uint8_t> profile;
    picture::helper::Size planned;

    void Present(const picture::helper::Presentation& presentation) override {
        calls += 'P';
        // Kept in the sink's own vector, so the test can compare it after the decoder has
        // returned.
        profile = presentation.iccProfile;
    }
    picture::helper::Size Plan(picture::helper::Size picture) override {
        calls += 'L';
        planned = picture;
        return picture;
    }
    void Start(picture::helper::Size, picture::helper::Layout) override { calls += 'S'; }
    void Row(const std::uint8_t*) override {
        // A run of rows collapses into one letter, so the 48 rows of a fixture add a single R.
        // Rows that resume after another call would add a second R and so still show in the
        // string.
        if (calls.back() != 'R') {
            calls += 'R';
        }
    }
};

} // namespace

class TestNewKinds : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Returns an empty path when the file cannot be opened or is written short, which callers must
    // check. Opening truncates, so rows sharing a name replace each other's file, and f closes on
    // return, so the bytes are written out before anyone loads the path. Empty input counts as
    // success and leaves an empty file.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            return {};
        }
        return path;
    }

  private slots:
    // The quadrants picture (red, green / blue, white; 64 x 48), as stored or turned by the
    // file's own transformation: its corners on the board and its own size as shown.
    void ShowsUpright_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QSize>("own");
        QTest::addColumn<QList<QColor>>("corners"); // top left, top right, bottom left, right
        QTest::addColumn<int>("tolerance");
        const QList<QColor> upright = {kRed, kGreen, kBlue, kWhite};
        // A quarter turn clockwise brings the bottom left corner to the top left: blue, then red
        // at the top right, white and green below. Width and height swap too, hence 48 x 64 in
        // these rows.
        const QList<QColor> turnedRight = {kBlue, kRed, kWhite, kGreen};
        QTest::newRow("HEIC") << "quadrants.heic"
                              << "heic" << QSize(64, 48) << upright << 12;
        QTest::newRow("HEIC upper-case extension") << "quadrants.heic"
                                                   << "HEIC" << QSize(64, 48) << upright << 12;
        QTest::newRow("HEIF extension") << "quadrants.heic"
                                        << "heif" << QSize(64, 48) << upright << 12;
        QTest::newRow("HEIC of 2 x 2 tiles, as cameras write")
            << "quadrants-tiled.heic"
            << "heic" << QSize(64, 48) << upright << 12;
        QTest::newRow("HEIC turned by irot") << "quadrants-turned.heic"
                                             << "hif" << QSize(48, 64) << turnedRight << 12;
        // Lossless: exact colours.
        QTest::newRow("AVIF") << "quadrants.avif"
                              << "avif" << QSize(64, 48) << upright << 0;
        QTest::newRow("AVIF turned by irot") << "quadrants-turned.avif"
                                             << "AVIF" << QSize(48, 64) << turnedRight << 0;
        QTest::newRow("AVIF mirrored by imir")
            << "quadrants-mirrored.avif"
            << "avif" << QSize(64, 48) << QList<QColor>{kGreen, kRed, kWhite, kBlue} << 0;
        QTest::newRow("JPEG XL") << "quadrants.jxl"
                                 << "jxl" << QSize(64, 48) << upright << 0;
        QTest::newRow("JPEG XL of orientation 6") << "quadrants-turned.jxl"
                                                  << "JXL" << QSize(48, 64) << turnedRight << 0;
    }
    void ShowsUpright() {
        QFETCH(QString, fixture);
        QFETCH(QString, extension);
        QFETCH(QSize, own);
        QFETCH(QList<QColor>, corners);
        QFETCH(int, tolerance);
        const QString path =
            Write(QStringLiteral("picture.") + extension, ReadAll(kFixtures + fixture));
        QVERIFY(!path.isEmpty());
        picture::client::LoadedPicture picture;
        try {
            picture = testload::LoadPicture(path, kBoardAndThumbnail);
        } catch (const tk::Exception& e) {
            QFAIL(qPrintable(e.Message()));
        }
        QCOMPARE(picture.size, own);
        // Checked before indexing, since the board is read from the first element.
        QCOMPARE(picture.renderings.size(), std::size_t{2});
        const QImage& board = picture.renderings[0];
        QCOMPARE(board.size(), QSize(400, 300));
        // Each probe lies a tenth of the board in from its corner, far from the seams at x = 200
        // and y = 150. They also show that the board is filled: a 48 x 64 picture fitted with its
        // proportions kept would cover only 225 of the 400 columns and could not reach both x = 40
        // and x = 360.
        const QPoint probes[] = {{40, 30}, {360, 30}, {40, 270}, {360, 270}};
        for (int i = 0; i < 4; ++i) {
            const QRgb pixel = board.pixel(probes[i]);
            QVERIFY2(Near(pixel, corners[i], tolerance),
                     qPrintable(QStringLiteral("corner %1 is %2").arg(i).arg(Describe(pixel))));
        }
    }

    // The embedded ICC profile reaches the sink as stored, before the picture is planned; a file
    // without one presents none (JPEG XL always describes its pixels: a profile libjxl writes).
    void PresentsProfile_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("embedded");
        QTest::newRow("HEIC") << "quadrants-profiled.heic" << true;
        QTest::newRow("AVIF") << "quadrants-profiled.avif" << true;
        QTest::newRow("JPEG XL") << "quadrants-profiled.jxl" << true;
        QTest::newRow("HEIC without") << "quadrants.heic" << false;
        QTest::newRow("AVIF without") << "quadrants.avif" << false;
    }
    void PresentsProfile() {
        QFETCH(QString, fixture);
        QFETCH(bool, embedded);
        using picture::helper::Decoder;
        // Chosen by the fixture's suffix; anything that is neither .heic nor .avif goes to the
        // JPEG XL decoder, so a row for another format needs its own branch.
        const Decoder decoder =
            fixture.endsWith(QLatin1String(".heic"))   ? picture::helper::DecodeHeif
            : fixture.endsWith(QLatin1String(".avif")) ? picture::helper::DecodeAvif
                                                       : picture::helper::DecodeJxl;
        const int fd = ::open(QFile::encodeName(kFixtures + fixture).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        RecordingSink sink;
        decoder(fd, sink);
        ::close(fd);
        // One Present, one Plan, one Start, then rows: a profile handed over after planning would
        // read "LPSR" and fail.
        QCOMPARE(QString::fromStdString(sink.calls), QStringLiteral("PLSR"));
        QCOMPARE(sink.planned, (picture::helper::Size{64, 48}));
        const QByteArray wide = ReadAll(kFixtures + QStringLiteral("wide.icc"));
        const QByteArray presented(reinterpret_cast<const char*>(sink.profile.data()),
                                   static_cast<qsizetype>(sink.profile.size()));
        // Checked both ways: a profile must be there when embedded and absent otherwise. As it is
        // non-empty before the next comparison, an unreadable wide.icc cannot match it by being
        // empty as well.
        QCOMPARE(presented.isEmpty(), !embedded);
        if (embedded) {
            QCOMPARE(presented, wide);
        }
    }

    void Refuses_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // The whole message is compared, so a row also fixes the reason: an oversized picture
        // reported as invalid fails.
        const QString notValid = QStringLiteral("Bitmap image is not valid");
        const QString tooLarge =
            QStringLiteral("The picture is too large or took too long to load");
        const QByteArray heic = ReadAll(kFixtures + QStringLiteral("quadrants.heic"));
        QTest::newRow("HEIC cut in half") << "heic" << heic.left(heic.size() / 2) << notValid;
        QTest::newRow("HEIC of garbage") << "heic" << QByteArray(3000, 'x') << notValid;
        QTest::newRow("HEIC empty") << "heic" << QByteArray() << notValid;
        // The image data of a 64 x 48 picture, declared 10,000 x 10,000: refused from the header.
        QTest::newRow("HEIC over the cap") << "heic" << Declaring(heic, 10000, 10000) << tooLarge;
        const QByteArray avif = ReadAll(kFixtures + QStringLiteral("quadrants.avif"));
        QTest::newRow("AVIF cut in half") << "avif" << avif.left(avif.size() / 2) << notValid;
        QTest::newRow("AVIF of garbage") << "avif" << QByteArray(3000, 'x') << notValid;
        // 8193 x 4097 is 33,566,721 pixels, 12,289 more than the 33,554,432 of 8192 x 4096.
        QTest::newRow("AVIF over the cap") << "avif" << Declaring(avif, 8193, 4097) << tooLarge;
        // Exactly 32 Mi pixels pass the header's check; libavif then decodes the 64 x 48 it holds.
        const QByteArray jxl = ReadAll(kFixtures + QStringLiteral("quadrants.jxl"));
        QTest::newRow("JPEG XL cut in half") << "jxl" << jxl.left(jxl.size() / 2) << notValid;
        QTest::newRow("JPEG XL of garbage") << "jxl" << QByteArray(3000, 'x') << notValid;
        // 8193 x 4097 of grey: its codestream's header says so in its first bytes.
        QTest::newRow("JPEG XL over the cap")
            << "jxl" << ReadAll(kFixtures + QStringLiteral("too-large.jxl")) << tooLarge;
        // The one row here that must load: its expected text is the marker Refuses keeps when
        // nothing is thrown.
        QTest::newRow("AVIF at the cap") << "avif" << Declaring(avif, 8192, 4096) << "(loaded)";
    }
    void Refuses() {
        QFETCH(QString, extension);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString path = Write(QStringLiteral("refused.") + extension, bytes);
        QVERIFY(!path.isEmpty());
        // Stays in place unless an exception replaces it, so a file wrongly accepted fails with
        // "(loaded)" against the expected text.
        QString message = QStringLiteral("(loaded)");
        try {
            testload::LoadPicture(path, kBoardAndThumbnail);
        } catch (const tk::Exception& e) {
            message = e.Message();
        }
        QCOMPARE(message, error);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestNewKinds)
#include "test_new_kinds.moc"
