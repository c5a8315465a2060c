// Embedded colour profiles, loaded through the real picture helper: pictures are shown in sRGB as
// lcms2 converts them, and a profile that cannot be used leaves the picture exactly as without.
#include "tests/load/LoadPicture.h"
#include "tests/pictures/colour/TaggedPictures.h"
#include "tests/pictures/colour/TestProfiles.h"
#include "toolkit/Exception.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using colour_test::Format;

namespace {

// Index 0 is the board and index 1 the thumbnail: Middle() reads the first, convertsToSrgb() also
// the second, so the order matters. The size checks compare against this list as well.
const std::vector<QSize> kBoardAndThumbnail = {QSize(400, 300), QSize(160, 100)};

// A failed load becomes an empty list, with the reason in the log. Callers have to tell that from
// a result, by the number of renderings or by an invalid colour from Middle().
std::vector<QImage> Renderings(const QString& path) {
    try {
        return testload::LoadPicture(path, kBoardAndThumbnail).renderings;
    } catch (const tk::Exception& e) {
        qWarning("%s: %s", qPrintable(path), qPrintable(e.Message()));
    }
    return {};
}

// The colour in the middle of the board, alpha made straight again.
QColor Middle(const std::vector<QImage>& renderings) {
    // The default QColor is invalid but still reads as opaque black, so Distance() alone does not
    // reveal a failed load unless the expected colour is far enough from black.
    if (renderings.empty()) {
        return {};
    }
    return QColor::fromRgba(qUnpremultiply(renderings[0].pixel(30, 20)));
}

// The largest difference in any one channel, not a sum: (200, 100, 50) against (203, 99, 50) gives
// 3. Alpha counts like a colour, so lost transparency fails too.
int Distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
}

QByteArray Garbage(int size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random.bounded(256));
    }
    return bytes;
}

// The samples of a CMYK colour as today's plain formula shows it without a profile.
QColor PlainCmyk(const unsigned char cmyk[4], bool inverted) {
    unsigned c[4];
    for (int i = 0; i < 4; ++i) {
        // After this, c holds light rather than ink, 255 meaning no ink. Inverted samples are
        // already stored that way round; plain ones are subtracted from 255.
        c[i] = inverted ? cmyk[i] : 255U - cmyk[i];
    }
    // Adding 127 before dividing by 255 rounds to the nearest value. For kInk, inverted samples
    // give 50 * 25 = 1250, plus 127, over 255 = 5, and in all (5, 15, 23); plain samples give
    // (185, 95, 23).
    return QColor((c[0] * c[3] + 127) / 255, (c[1] * c[3] + 127) / 255, (c[2] * c[3] + 127) / 255);
}

// The same four bytes serve both conventions. Their two readings lie far apart, so samples taken
// the wrong way round cannot pass within a tolerance of 2.
const unsigned char kInk[4] = {50, 150, 230, 25};

} // namespace

// Qt Test runs each _data slot first and then its test once for every row. The tests share one
// method: write the same colour with and without a profile, load both, and compare the renderings.
class TestColourProfiles : public QObject {
    Q_OBJECT

  private:
    // Shared by all rows, which reuse the same few file names. The directory and its files go when
    // the test object is destroyed.
    QTemporaryDir dir_;

    // Passing an empty profile asks for the untagged picture. An empty path comes back when
    // writing failed.
    QString Written(const QString& name, Format format, QColor colour, const QByteArray& profile) {
        const QString path = dir_.filePath(name + '.' + colour_test::ExtensionOf(format));
        return colour_test::WriteFlat(path, format, colour, profile) ? path : QString();
    }

  private slots:
    void convertsToSrgb_data() {
        // The format travels as an int, a type Qt's meta-type system already knows, and the test
        // casts it back.
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QColor>("colour");
        const QColor orange(200, 100, 50);
        const QByteArray p3 = colour_test::DisplayP3();
        QTest::newRow("jpeg p3") << int(Format::Jpeg) << p3 << orange;
        QTest::newRow("png p3") << int(Format::Png) << p3 << orange;
        QTest::newRow("tiff p3") << int(Format::Tiff) << p3 << orange;
        QTest::newRow("webp p3") << int(Format::Webp) << p3 << orange;
        QTest::newRow("jpeg adobe rgb") << int(Format::Jpeg) << colour_test::AdobeRgb() << orange;
        // sRGB's colours through another curve: not to be taken for sRGB.
        QTest::newRow("png srgb primaries, gamma 1.8")
            << int(Format::Png) << colour_test::SrgbPrimaries(1.8) << orange;
        // Premultiplied rows are made straight for lcms2 and premultiplied again.
        QTest::newRow("png p3 half see-through")
            << int(Format::Png) << p3 << QColor(200, 100, 50, 128);
        QTest::newRow("tiff p3 half see-through")
            << int(Format::Tiff) << p3 << QColor(200, 100, 50, 128);
        // Decoded whole by Qt's reader, which finds the profile of the PNG inside.
        QTest::newRow("icon p3") << int(Format::Icon) << p3 << orange;
    }
    void convertsToSrgb() {
        QFETCH(int, format);
        QFETCH(QByteArray, profile);
        QFETCH(QColor, colour);
        // An empty profile would make the tagged picture the same as the plain one, and the
        // comparison would say nothing about profiles.
        QVERIFY(!profile.isEmpty());
        const auto f = static_cast<Format>(format);
        const QString plain = Written("plain", f, colour, {});
        const QString tagged = Written("tagged", f, colour, profile);
        QVERIFY(!plain.isEmpty() && !tagged.isEmpty());

        // What the picture's decoder makes of the stored colour, converted by lcms2 alone.
        const QColor stored = Middle(Renderings(plain));
        QVERIFY(stored.isValid());
        // Lossy coding and premultiplied alpha may shift a channel slightly. A larger shift would
        // mean the decoder itself is off, and the expected colour below is built on its output.
        QVERIFY(Distance(stored, colour) <= 2);
        // Starting from the decoded colour instead of the nominal one keeps coding losses out of
        // the comparison. The conversion gets colour only, so alpha is dropped here and put back
        // unchanged on the next line.
        QColor expected = colour_test::RgbToSrgb(profile, QColor(stored.rgb()));
        expected.setAlpha(stored.alpha());
        // Otherwise a picture left unconverted would pass.
        QVERIFY2(Distance(expected, stored) >= 10, qPrintable(expected.name()));

        const std::vector<QImage> shown = Renderings(tagged);
        // Has to come before shown[1] is read, since a failed load gives an empty list.
        QCOMPARE(shown.size(), kBoardAndThumbnail.size());
        const QColor board = Middle(shown);
        QVERIFY2(Distance(board, expected) <= 2, qPrintable(board.name(QColor::HexArgb) + " for " +
                                                            expected.name(QColor::HexArgb)));
        // Middle() looks at the board only, so the thumbnail is sampled here, with its alpha made
        // straight in the same way.
        const QColor thumbnail = QColor::fromRgba(qUnpremultiply(shown[1].pixel(10, 10)));
        QVERIFY(Distance(thumbnail, expected) <= 2);
    }

    // YCCK with plain samples has no row: libjpeg takes a four-component JPEG for YCCK only when
    // an Adobe marker says so.
    void cmykThroughItsProfile_data() {
        QTest::addColumn<bool>("ycck");
        QTest::addColumn<bool>("adobe");
        QTest::newRow("cmyk, adobe's inverted samples") << false << true;
        QTest::newRow("ycck, adobe's inverted samples") << true << true;
        QTest::newRow("cmyk, plain samples") << false << false;
    }
    void cmykThroughItsProfile() {
        QFETCH(bool, ycck);
        QFETCH(bool, adobe);
        const QByteArray profile = colour_test::Cmyk();
        QVERIFY(!profile.isEmpty());
        const QString plain = dir_.filePath("plain-cmyk.jpg");
        const QString tagged = dir_.filePath("tagged-cmyk.jpg");
        QVERIFY(colour_test::WriteCmykJpeg(plain, kInk, ycck, adobe, {}));
        QVERIFY(colour_test::WriteCmykJpeg(tagged, kInk, ycck, adobe, profile));

        // Without a profile: the plain formula, as before profiles were read.
        const QColor formula = PlainCmyk(kInk, adobe);
        // Shows that the ink survives the JPEG coding and is read the right way round, before the
        // profile comes into play. A failed load reads as black, which is 23 away in blue, and
        // fails here.
        QVERIFY(Distance(Middle(Renderings(plain)), formula) <= 2);

        // Computed from the ink itself, because a rendering is already RGB and the four samples
        // cannot be had back from it.
        const QColor expected = colour_test::CmykToSrgb(profile, kInk, adobe);
        QVERIFY(expected.isValid());
        // With the profile's colour at least 10 from the formula's, and the board allowed 2 from
        // the former, a board that ignored the profile cannot pass.
        QVERIFY2(Distance(expected, formula) >= 10, qPrintable(expected.name()));
        const QColor board = Middle(Renderings(tagged));
        QVERIFY2(Distance(board, expected) <= 2,
                 qPrintable(board.name() + " for " + expected.name()));
    }

    // Every byte as without the profile, in both renderings: profiles that cannot be used, and
    // sRGB's own, which changes nothing.
    void loadsAsWithoutProfile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("profile");
        const QByteArray p3 = colour_test::DisplayP3();
        // The ICC header still states the full length, which the remaining half no longer matches.
        const QByteArray truncated = p3.left(p3.size() / 2);
        // lcms2 reads a profile as long as its header says and would take this one: only the
        // size cap turns it away.
        const QByteArray oversized = p3 + QByteArray(4 * 1024 * 1024, '\0');
        QTest::newRow("jpeg truncated") << int(Format::Jpeg) << truncated;
        QTest::newRow("jpeg garbage") << int(Format::Jpeg) << Garbage(600);
        // Grey and CMYK profiles are whole, but describe one and four channels where these
        // pictures have three.
        QTest::newRow("jpeg grey profile") << int(Format::Jpeg) << colour_test::Grey();
        QTest::newRow("jpeg cmyk profile") << int(Format::Jpeg) << colour_test::Cmyk();
        QTest::newRow("jpeg oversized") << int(Format::Jpeg) << oversized;
        QTest::newRow("png truncated") << int(Format::Png) << truncated;
        QTest::newRow("png cmyk profile") << int(Format::Png) << colour_test::Cmyk();
        QTest::newRow("tiff garbage") << int(Format::Tiff) << Garbage(600);
        QTest::newRow("tiff oversized") << int(Format::Tiff) << oversized;
        QTest::newRow("webp grey profile") << int(Format::Webp) << colour_test::Grey();
        QTest::newRow("webp truncated") << int(Format::Webp) << truncated;
        QTest::newRow("jpeg srgb") << int(Format::Jpeg) << colour_test::Srgb();
        QTest::newRow("tiff srgb") << int(Format::Tiff) << colour_test::Srgb();
    }
    void loadsAsWithoutProfile() {
        QFETCH(int, format);
        QFETCH(QByteArray, profile);
        QVERIFY(!profile.isEmpty());
        const auto f = static_cast<Format>(format);
        const QColor orange(200, 100, 50);
        // Both files hold the same colour in the same format, so a difference in the renderings
        // can only come from the profile.
        const std::vector<QImage> plain = Renderings(Written("plain", f, orange, {}));
        const std::vector<QImage> tagged = Renderings(Written("tagged", f, orange, profile));
        // Checked against the expected count first: two failed loads would give two empty lists,
        // which are equal and would skip the loop.
        QCOMPARE(plain.size(), kBoardAndThumbnail.size());
        QCOMPARE(tagged.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // QImage's equality is exact, with no tolerance as in Distance(): a profile converted
            // through and rounded differently by one step would fail.
            QCOMPARE(tagged[i], plain[i]);
        }
    }

    void unusableCmykProfileIsIgnored_data() {
        QTest::addColumn<QByteArray>("profile");
        // A usable profile in itself, but for three channels, while the picture has four.
        QTest::newRow("rgb profile") << colour_test::DisplayP3();
        QTest::newRow("garbage") << Garbage(600);
        const QByteArray cmyk = colour_test::Cmyk();
        QTest::newRow("truncated") << cmyk.left(cmyk.size() / 2);
    }
    void unusableCmykProfileIsIgnored() {
        QFETCH(QByteArray, profile);
        QVERIFY(!profile.isEmpty());
        const QString plain = dir_.filePath("plain-cmyk.jpg");
        const QString tagged = dir_.filePath("tagged-cmyk.jpg");
        // False and true choose CMYK, not YCCK, with Adobe's inverted samples.
        QVERIFY(colour_test::WriteCmykJpeg(plain, kInk, false, true, {}));
        QVERIFY(colour_test::WriteCmykJpeg(tagged, kInk, false, true, profile));
        const std::vector<QImage> before = Renderings(plain);
        const std::vector<QImage> after = Renderings(tagged);
        // As above, this keeps two failed loads from passing as equal.
        QCOMPARE(before.size(), kBoardAndThumbnail.size());
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i], before[i]);
        }
    }
};

// No GUI application is needed, as QImage and QColor work without one.
QTEST_GUILESS_MAIN(TestColourProfiles)
#include "test_colour_profiles.moc"
