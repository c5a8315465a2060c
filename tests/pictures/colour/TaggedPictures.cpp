// Small flat pictures with an embedded colour profile, in each format that can carry one, written
// as an encoder would whatever the profile's bytes are.
#include "tests/pictures/colour/TaggedPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

namespace colour_test {

namespace {

// An empty array stands for an encoder that failed, so it is refused before the file is opened and
// a file already at path is left as it was. A short write counts as a failure too.
bool Save(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// PNG stores chunk lengths and checksums with the most significant byte first, so 13 becomes 00 00
// 00 0D.
QByteArray BigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Keeps the low size bytes of value, least significant first: 32 in two bytes is 20 00. Higher
// bits are dropped without notice, and size must not pass 4, the width of value.
QByteArray LittleEndian(quint32 value, int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

// JPEG rows of components bytes a pixel, all alike; the profile in APP2 chunks.
bool WriteJpeg(const QString& path, const unsigned char* pixel, int components,
               J_COLOR_SPACE stored, bool adobe, const QByteArray& profile) {
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager must be in place before the compressor is created, since creation can
    // itself report an error. The standard one ends the process on a fatal error, so the libjpeg
    // calls below have no results to check.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kPictureSize.width();
    cinfo.image_height = kPictureSize.height();
    cinfo.input_components = components;
    cinfo.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also choose a stored
    // colour space, which the next call replaces; YCCK is reached only that way.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, stored);
    // Set after jpeg_set_colorspace, which turns the marker on by itself for CMYK and YCCK and
    // would undo a false given here.
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    // Quality 100 makes every quantisation step 1, which keeps the decoded colour close to the one
    // given.
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Markers go between the start of compression and the first row, so the profile can be written
    // neither earlier nor later.
    if (!profile.isEmpty()) {
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(profile.constData()),
                               static_cast<unsigned>(profile.size()));
    }
    // One row serves the whole picture. With three components, bytes 0, 1, 2, 3 take pixel[0],
    // [1], [2], [0], and so on.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(kPictureSize.width() * components));
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = pixel[i % static_cast<std::size_t>(components)];
    }
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.next_scanline < cinfo.image_height) {
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Finishing writes out what libjpeg still buffers, so it must come before the file is closed;
    // fclose then reports a failure of the last flush.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

// The format is not premultiplied, so a see-through colour keeps its red, green and blue
// unrounded.
QImage Flat(QColor colour) {
    QImage image(kPictureSize, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Qt's PNG with an iCCP chunk put after the header chunk, as libpng would place it.
QByteArray Png(QColor colour, const QByteArray& profile) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!Flat(colour).save(&buffer, "png")) {
        return {};
    }
    QByteArray png = buffer.data();
    if (profile.isEmpty()) {
        return png;
    }
    // compressBound gives the worst case, so the buffer cannot prove too small. compress then
    // overwrites size with the length it used, and the rest is cut off below.
    uLongf size = compressBound(static_cast<uLong>(profile.size()));
    QByteArray deflated(static_cast<qsizetype>(size), '\0');
    if (compress(reinterpret_cast<Bytef*>(deflated.data()), &size,
                 reinterpret_cast<const Bytef*>(profile.constData()),
                 static_cast<uLong>(profile.size())) != Z_OK) {
        return {};
    }
    deflated.truncate(static_cast<qsizetype>(size));
    // The chunk type, the profile name "icc" with its closing null, and compression method 0. The
    // length 5 is spelt out because the constructor would otherwise stop at the first null.
    const QByteArray body = QByteArray("iCCP") + QByteArray("icc\0\0", 5) + deflated;
    // The checksum covers type and data but not the length field, and the length leaves out the
    // type: 500 deflated bytes make a body of 509 and a length of 505.
    const auto crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size())));
    constexpr int kAfterHeader = 8 + 25; // the signature, then IHDR's length, type, 13 bytes, CRC
    png.insert(kAfterHeader,
               BigEndian32(static_cast<quint32>(body.size() - 4)) + body + BigEndian32(crc));
    return png;
}

bool WriteTiff(const QString& path, QColor colour, const QByteArray& profile) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (tif == nullptr) {
        return false;
    }
    // Only a colour that is not opaque gets a fourth sample; the tags and the row below must agree
    // on this.
    const bool alpha = colour.alpha() != 255;
    const std::uint16_t samples = alpha ? 4 : 3;
    // The layout tags come before the first scanline, since libtiff works out the strips and row
    // size from them.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(kPictureSize.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(kPictureSize.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
    // Unassociated alpha says that the colour samples are not multiplied by alpha, which is how
    // the row below stores them.
    if (alpha) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (!profile.isEmpty()) {
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(profile.size()),
                     profile.constData());
    }
    std::vector<std::uint8_t> row;
    for (int x = 0; x < kPictureSize.width(); ++x) {
        row.insert(row.end(), {static_cast<std::uint8_t>(colour.red()),
                               static_cast<std::uint8_t>(colour.green()),
                               static_cast<std::uint8_t>(colour.blue())});
        if (alpha) {
            row.push_back(static_cast<std::uint8_t>(colour.alpha()));
        }
    }
    // After a failed row no more are written, but the loop still runs on to TIFFClose, which
    // writes the directory and releases the handle.
    bool written = true;
    for (int y = 0; y < kPictureSize.height(); ++y) {
        written = written && TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y)) == 1;
    }
    TIFFClose(tif);
    return written;
}

// Lossless, so that every pixel is the colour given; the profile in an ICCP chunk.
QByteArray Webp(QColor colour, const QByteArray& profile) {
    // RGBA8888 has its bytes in the order R, G, B, A on any machine, as the encoder reads them;
    // ARGB32 is a 32-bit word whose byte order varies.
    const QImage rgba = Flat(colour).convertToFormat(QImage::Format_RGBA8888);
    std::uint8_t* encoded = nullptr;
    const std::size_t size =
        WebPEncodeLosslessRGBA(rgba.constBits(), rgba.width(), rgba.height(),
                               static_cast<int>(rgba.bytesPerLine()), &encoded);
    // The encoder's buffer is copied and then given back to libwebp. A failed encoding has size 0
    // and yields an empty array, which Save refuses.
    QByteArray webp(reinterpret_cast<const char*>(encoded), static_cast<qsizetype>(size));
    WebPFree(encoded);
    if (size == 0 || profile.isEmpty()) {
        return webp;
    }
    // This and icc only point into webp and profile, and the mux is told not to copy them (the 0
    // arguments), so both arrays must stay unchanged until it has assembled the file.
    const WebPData image = {reinterpret_cast<const std::uint8_t*>(webp.constData()),
                            static_cast<std::size_t>(webp.size())};
    const WebPData icc = {reinterpret_cast<const std::uint8_t*>(profile.constData()),
                          static_cast<std::size_t>(profile.size())};
    WebPMux* mux = WebPMuxCreate(&image, 0);
    WebPData assembled = {nullptr, 0};
    const bool made = mux != nullptr && WebPMuxSetChunk(mux, "ICCP", &icc, 0) == WEBP_MUX_OK &&
                      WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    // Copied before WebPDataClear frees the assembled bytes; a failure at any step gives an empty
    // array.
    const QByteArray tagged = made ? QByteArray(reinterpret_cast<const char*>(assembled.bytes),
                                                static_cast<qsizetype>(assembled.size))
                                   : QByteArray();
    WebPDataClear(&assembled);
    return tagged;
}

// An icon of one image, stored as a PNG file as Windows Vista's icons are.
QByteArray Icon(QColor colour, const QByteArray& profile) {
    const QByteArray png = Png(colour, profile);
    // Six bytes of header (reserved, type 1 for an icon, one image), then a 16-byte entry: width,
    // height, two zero bytes, 1 plane, 32 bits, the PNG's size and its offset, 6 + 16 = 22. Width
    // and height have one byte each, which 64 and 48 fit.
    return LittleEndian(0, 2) + LittleEndian(1, 2) + LittleEndian(1, 2) +
           LittleEndian(static_cast<quint32>(kPictureSize.width()), 1) +
           LittleEndian(static_cast<quint32>(kPictureSize.height()), 1) + LittleEndian(0, 2) +
           LittleEndian(1, 2) + LittleEndian(32, 2) +
           LittleEndian(static_cast<quint32>(png.size()), 4) + LittleEndian(6 + 16, 4) + png;
}

} // namespace

QString ExtensionOf(Format format) {
    switch (format) {
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Png:
        return QStringLiteral("png");
    case Format::Tiff:
        return QStringLiteral("tif");
    case Format::Webp:
        return QStringLiteral("webp");
    case Format::Icon:
        return QStringLiteral("ico");
    }
    return {};
}

// JPEG and TIFF are written to the path by their libraries; the other formats are built in memory
// and go through Save.
bool WriteFlat(const QString& path, Format format, QColor colour, const QByteArray& profile) {
    switch (format) {
    case Format::Jpeg: {
        const unsigned char rgb[3] = {static_cast<unsigned char>(colour.red()),
                                      static_cast<unsigned char>(colour.green()),
                                      static_cast<unsigned char>(colour.blue())};
        return WriteJpeg(path, rgb, 3, JCS_YCbCr, false, profile);
    }
    case Format::Png:
        return Save(path, Png(colour, profile));
    case Format::Tiff:
        return WriteTiff(path, colour, profile);
    case Format::Webp:
        return Save(path, Webp(colour, profile));
    case Format::Icon:
        return Save(path, Icon(colour, profile));
    }
    return false;
}

// The samples are handed on as given: adobe changes only the marker, so a caller who wants
// inverted ink must pass inverted values.
bool WriteCmykJpeg(const QString& path, const unsigned char cmyk[4], bool ycck, bool adobe,
                   const QByteArray& profile) {
    return WriteJpeg(path, cmyk, 4, ycck ? JCS_YCCK : JCS_CMYK, adobe, profile);
}

} // namespace colour_test
