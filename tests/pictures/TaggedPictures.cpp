// Small pictures written with an orientation tag, in each format the helper reads the tag of.
#include "tests/pictures/TaggedPictures.h"

#include <QBuffer>
#include <QFile>

#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace tagged {

namespace {

// Builds an EXIF block byte by byte and splices it into pictures that Qt or libwebp has encoded;
// TIFF needs no block, since libtiff writes the orientation as a field of its own. Nothing here
// turns the pixels, so the caller passes a picture already stored to suit the tag. The choice of
// byte order concerns the EXIF block alone: the JPEG and PNG lengths around it are big-endian
// either way.
void Put16(QByteArray& out, unsigned v, bool big) {
    const char hi = char((v >> 8) & 0xFF), lo = char(v & 0xFF);
    out += big ? hi : lo;
    out += big ? lo : hi;
}

void Put32(QByteArray& out, quint32 v, bool big) {
    // The order of the halves must follow the order of the bytes: 8 becomes 00 00 00 08 when big
    // and 08 00 00 00 when little.
    Put16(out, big ? v >> 16 : v & 0xFFFF, big);
    Put16(out, big ? v & 0xFFFF : v >> 16, big);
}

void PutBig32(QByteArray& out, quint32 v) {
    Put32(out, v, true);
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

} // namespace

QByteArray ExifWithOrientation(int orientation, bool bigEndian) {
    QByteArray out = bigEndian ? "MM" : "II";
    Put16(out, 42, bigEndian);
    Put32(out, 8, bigEndian); // the first directory follows the header
    Put16(out, 2, bigEndian);
    // Make, "Tes" and its zero held in the entry.
    Put16(out, 0x010F, bigEndian);
    Put16(out, 2, bigEndian);
    Put32(out, 4, bigEndian);
    // Four bytes just fit the entry's value field, so no offset is needed; the explicit length
    // keeps the zero.
    out += QByteArray("Tes\0", 4);
    // Orientation: one short, left-justified in the value field.
    Put16(out, 274, bigEndian);
    Put16(out, 3, bigEndian);
    Put32(out, 1, bigEndian);
    // Written as a short and then padding, because one 32-bit write would put a big-endian 6 in
    // the last two bytes (00 00 00 06) instead of the first two (00 06 00 00).
    Put16(out, unsigned(orientation), bigEndian);
    Put16(out, 0, bigEndian);
    Put32(out, 0, bigEndian); // no next directory
    return out;
}

QByteArray JpegWithExif(const QImage& stored, const QByteArray& exif) {
    QByteArray jpeg = Encoded(stored, "jpg");
    QByteArray segment("\xFF\xE1", 2);
    const QByteArray body = QByteArray("Exif\0\0", 6) + exif;
    // A JPEG segment's length counts its own two bytes but not the marker: a 38-byte block gives 6
    // + 38 + 2 = 46.
    Put16(segment, unsigned(body.size() + 2), true);
    segment += body;
    int at = 2; // after SOI, and after JFIF's APP0 when there is one
    // The casts matter where char is signed, as 0xFF would otherwise compare as -1. APP0's length
    // is counted from byte 4, so a length of 16 puts the insertion at 20.
    if (jpeg.size() > 6 && uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
        at = 4 + (uchar(jpeg[4]) << 8 | uchar(jpeg[5]));
    jpeg.insert(at, segment);
    return jpeg;
}

QByteArray PngWithExif(const QImage& stored, const QByteArray& exif) {
    QByteArray png = Encoded(stored, "png");
    QByteArray chunk;
    PutBig32(chunk, quint32(exif.size()));
    const QByteArray typed = "eXIf" + exif;
    chunk += typed;
    // The checksum covers the chunk's type and data but not its length, hence the joined buffer.
    PutBig32(chunk, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                  uInt(typed.size()))));
    png.insert(8 + 25, chunk); // signature, then IHDR: 4 + 4 + 13 + 4 bytes
    return png;
}

QByteArray WebpWithExif(const QImage& stored, const QByteArray& exif) {
    const QImage rgb = stored.convertToFormat(QImage::Format_RGB888);
    uint8_t* encoded = nullptr;
    // QImage pads rows to four bytes, so the stride is passed rather than taken as width * 3.
    const size_t size = WebPEncodeRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                      int(rgb.bytesPerLine()), 95, &encoded);
    const WebPData image{encoded, size};
    const WebPData meta{reinterpret_cast<const uint8_t*>(exif.constData()), size_t(exif.size())};
    QByteArray out;
    WebPMux* mux = WebPMuxNew();
    WebPData assembled{nullptr, 0};
    // The 1s make the mux copy its inputs. If any step fails, the rest are skipped and the result
    // stays empty.
    if (mux && WebPMuxSetImage(mux, &image, 1) == WEBP_MUX_OK &&
        WebPMuxSetChunk(mux, "EXIF", &meta, 1) == WEBP_MUX_OK &&
        WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK)
        out = QByteArray(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    WebPFree(encoded);
    return out;
}

bool WriteTiff(const QString& path, const QImage& stored, int orientation, bool tiled) {
    const QImage rgb = stored.convertToFormat(QImage::Format_RGB888);
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const auto w = uint32_t(rgb.width()), h = uint32_t(rgb.height());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    bool ok = true;
    if (tiled) {
        constexpr uint32_t kTile = 16;
        // Compressed: libtiff 4.5 fails to read back uncompressed tiles without mapping the file.
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
        std::vector<uint8_t> tile(kTile * kTile * 3);
        for (uint32_t ty = 0; ty < h; ty += kTile) {
            for (uint32_t tx = 0; tx < w; tx += kTile) {
                // Clears what the previous tile left, so the part of an edge tile beyond the
                // picture is black. At width 50 the tile at 48 has only two real columns.
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = ty; y < std::min(h, ty + kTile); ++y)
                    for (uint32_t x = tx; x < std::min(w, tx + kTile); ++x)
                        std::copy_n(rgb.constScanLine(int(y)) + x * 3, 3,
                                    tile.data() + ((y - ty) * kTile + (x - tx)) * 3);
                // After a failed write ok stays false and no further tile is written, but the file
                // is still closed below.
                ok = ok && TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
        for (uint32_t y = 0; y < h; ++y)
            ok =
                ok && TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(int(y))), y) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

} // namespace tagged
