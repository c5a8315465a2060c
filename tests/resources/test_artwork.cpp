// test_artwork.cpp: the built-in pictures load from the resources with the sizes and kinds the
// window needs.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QtEndian>

namespace {

// Where the windows, the start-up and the icon find the built-in pictures among the resources.
constexpr char bannerPath[] = ":/banner.jpg";    // the title banner, JPEG 329 x 113
constexpr char startGlyphPath[] = ":/start.bmp"; // "Start !" button glyph, two 16 x 16 states
constexpr char loadGlyphPath[] = ":/load.bmp";   // "Load Image" button glyph, two 16 x 16 states
constexpr char iconPath[] = ":/tessaroll.ico";   // the program icon, 32 x 32

const QRgb olive = qRgb(128, 128, 0);
const QRgb silver = qRgb(192, 192, 192);

bool near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QImage load(const char* path) {
    QImageReader reader(QString::fromLatin1(path));
    QImage image = reader.read();
    if (image.isNull())
        qWarning() << path << reader.errorString();
    return image;
}

// Counts the pixels of a rectangle for which the predicate holds.
template <typename Pred> int count(const QImage& image, const QRect& area, Pred pred) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pred(image.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

  private slots:
    void loadsWithSizeAndFormat_data();
    void loadsWithSizeAndFormat();
    void bannerKeepsTheTimeBarAreaPlain();
    void bannerCarriesBlackTitleAndRedLabel();
    void glyphsHaveOliveBackgroundAndGreyDisabledHalf_data();
    void glyphsHaveOliveBackgroundAndGreyDisabledHalf();
    void iconIsOne256ColourImageWithMask();
    void iconIsAPieceOnATransparentGround();
    void scalableIconMatchesTheIcon();
};

void TestArtwork::loadsWithSizeAndFormat_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("banner") << QString(bannerPath) << QSize(329, 113) << QByteArray("jpeg");
    QTest::newRow("start") << QString(startGlyphPath) << QSize(32, 16) << QByteArray("bmp");
    QTest::newRow("load") << QString(loadGlyphPath) << QSize(32, 16) << QByteArray("bmp");
    QTest::newRow("icon") << QString(iconPath) << QSize(32, 32) << QByteArray("ico");
}

void TestArtwork::loadsWithSizeAndFormat() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QVERIFY2(QFile::exists(path), qPrintable(path + " is not among the resources"));
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

void TestArtwork::bannerKeepsTheTimeBarAreaPlain() {
    const QImage banner = load(bannerPath);
    QVERIFY(!banner.isNull());
    // The time bar covers columns 113..304, rows 90..106; silver must show around its frame.
    const QRect bar(QPoint(113, 90), QPoint(304, 106));
    const int off = count(banner, bar, [](QRgb c) { return !near(c, silver, 1); });
    QCOMPARE(off, 0);
    // The corners merge with the window's silver too.
    for (const QPoint p : {QPoint(0, 0), QPoint(328, 0), QPoint(0, 112), QPoint(328, 112)})
        QVERIFY2(near(banner.pixel(p), silver, 1),
                 qPrintable(QString("corner %1,%2").arg(p.x()).arg(p.y())));
}

void TestArtwork::bannerCarriesBlackTitleAndRedLabel() {
    const QImage banner = load(bannerPath);
    QVERIFY(!banner.isNull());
    const QRect title(QPoint(15, 10), QPoint(240, 35));
    const QRect tagLine(QPoint(62, 40), QPoint(289, 70));
    const QRect label(QPoint(13, 91), QPoint(105, 111));
    auto dark = [](QRgb c) { return qGray(c) < 40; };
    auto red = [](QRgb c) { return qRed(c) > 170 && qGreen(c) < 60 && qBlue(c) < 60; };
    QVERIFY(count(banner, title, dark) > 300);
    QVERIFY(count(banner, tagLine, dark) > 200);
    QVERIFY(count(banner, label, red) > 80);
    // Outside those areas the banner is plain: nothing dark or red strays beyond them.
    const QRegion inked = QRegion(title) + tagLine + label;
    int strays = 0;
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x)
            if (!inked.contains(QPoint(x, y)) &&
                (dark(banner.pixel(x, y)) || red(banner.pixel(x, y))))
                ++strays;
    QCOMPARE(strays, 0);
}

void TestArtwork::glyphsHaveOliveBackgroundAndGreyDisabledHalf_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("start") << QString(startGlyphPath);
    QTest::newRow("load") << QString(loadGlyphPath);
}

void TestArtwork::glyphsHaveOliveBackgroundAndGreyDisabledHalf() {
    QFETCH(QString, path);
    const QImage glyph = QImageReader(path).read();
    QVERIFY(!glyph.isNull());
    // Sixteen colours, the standard palette.
    QCOMPARE(glyph.format(), QImage::Format_Indexed8);
    QCOMPARE(glyph.colorCount(), 16);
    QCOMPARE(glyph.color(3), olive);
    QCOMPARE(glyph.color(7), silver);
    QCOMPARE(glyph.color(8), qRgb(128, 128, 128));
    // The button takes the bottom-left pixel's colour as transparent.
    QCOMPARE(glyph.pixel(0, 15), olive);
    const QRect enabled(0, 0, 16, 16);
    const QRect disabled(16, 0, 16, 16);
    auto ink = [](QRgb c) { return c != olive; };
    QVERIFY(count(glyph, enabled, ink) > 40);
    QVERIFY(count(glyph, disabled, ink) > 40);
    // The disabled image is drawn in grey and white only, with both present.
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb white = qRgb(255, 255, 255);
    QCOMPARE(count(glyph, disabled, [&](QRgb c) { return c != olive && c != grey && c != white; }),
             0);
    QVERIFY(count(glyph, disabled, [&](QRgb c) { return c == grey; }) > 20);
    QVERIFY(count(glyph, disabled, [&](QRgb c) { return c == white; }) > 10);
    // The enabled image is in colour: it has something besides black, grey and white.
    QVERIFY(count(glyph, enabled, [&](QRgb c) {
                return c != olive && c != grey && c != white && c != qRgb(0, 0, 0);
            }) > 10);
}

void TestArtwork::iconIsOne256ColourImageWithMask() {
    QFile file(iconPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() >= 6 + 16 + 40);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    QCOMPARE(qFromLittleEndian<quint16>(data + 2), quint16(1)); // an icon, not a cursor
    QCOMPARE(qFromLittleEndian<quint16>(data + 4), quint16(1)); // one image
    QCOMPARE(int(data[6]), 32);
    QCOMPARE(int(data[7]), 32);
    const quint32 offset = qFromLittleEndian<quint32>(data + 6 + 12);
    QCOMPARE(offset, quint32(22));
    const uchar* info = data + offset;
    QCOMPARE(qFromLittleEndian<quint32>(info), quint32(40));
    QCOMPARE(qFromLittleEndian<qint32>(info + 4), 32);
    QCOMPARE(qFromLittleEndian<qint32>(info + 8), 64); // colour rows and mask rows
    QCOMPARE(qFromLittleEndian<quint16>(info + 14), quint16(8));
    QCOMPARE(qFromLittleEndian<quint32>(info + 16), quint32(0)); // uncompressed, palettised
    // Header, 256-entry palette, 8-bit pixels and a 1-bit mask make up the whole image.
    const quint32 size = qFromLittleEndian<quint32>(data + 6 + 8);
    QCOMPARE(size, quint32(40 + 256 * 4 + 32 * 32 + 32 * 4));
    QCOMPARE(bytes.size(), qsizetype(offset + size));
}

void TestArtwork::iconIsAPieceOnATransparentGround() {
    const QImage icon = load(iconPath);
    QVERIFY(!icon.isNull());
    QVERIFY(icon.hasAlphaChannel());
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const QRect all = argb.rect();
    const int clear = count(argb, all, [](QRgb c) { return qAlpha(c) == 0; });
    const int solid = count(argb, all, [](QRgb c) { return qAlpha(c) == 255; });
    QCOMPARE(clear + solid, 32 * 32); // a mask, no partial transparency
    QVERIFY(clear > 150);
    QVERIFY(solid > 400);
    for (const QPoint p : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(argb.pixel(p)), 0);
    QCOMPARE(qAlpha(argb.pixel(16, 16)), 255);
    // A patchwork: several bright colours, not one fill.
    QSet<QRgb> bright;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = QColor::fromRgba(argb.pixel(x, y));
            if (c.alpha() == 255 && c.hsvSaturation() > 80 && c.value() > 150)
                bright.insert(argb.pixel(x, y));
        }
    QVERIFY(bright.size() >= 6);
}

void TestArtwork::scalableIconMatchesTheIcon() {
    QSvgRenderer svg(QStringLiteral(TESSAROLL_ICON_SVG));
    QVERIFY(svg.isValid());
    QImage drawn(32, 32, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    const QImage icon = load(iconPath).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!icon.isNull());
    // The same piece: where the icon is solid or clear, the drawing agrees but for the
    // anti-aliased rim.
    int disagree = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int a = qAlpha(drawn.pixel(x, y));
            const bool solid = qAlpha(icon.pixel(x, y)) == 255;
            if ((solid && a < 64) || (!solid && a > 192))
                ++disagree;
        }
    QVERIFY2(disagree <= 8, qPrintable(QString::number(disagree)));
}

QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"
