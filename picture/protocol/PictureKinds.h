// Every kind of picture file the game loads, one row each: the game reads it to tell a file's kind
// from its extension, to offer the kinds in the open dialog and to word a failed load; the helper
// reads it to choose the decoder, the program that runs it and what to load before its lock-down.
// Adding a kind is one row here and one decoder in the helper.
#pragma once

#include "picture/protocol/HelperRequest.h"

#include <array>
#include <string_view>

namespace picture::protocol {

// What decodes a kind, in the helper.
enum class Decoder {
    LibJpeg,  // our libjpeg reader, rows at a reduced scale
    LibPng,   // libpng, rows (an animated PNG shows its first frame)
    LibTiff,  // libtiff, a band of strips or tiles at a time
    LibWebp,  // libwebp, rows where the file allows it
    Bitmap,   // Qt's reader, with a 56-byte header widened first
    Icon,     // Qt's reader, one entry drawn at its own size
    QtReader, // the Qt reader FORMAT names
    Svg,      // QtSvg, with external references dropped
    Emf,      // libemf2svg, then QtSvg
    Wmf,      // libwmf
    LibHeif,  // libheif, with our own HEVC decoder on libde265; whole
    LibAvif,  // libavif, with dav1d on one thread; whole
    LibJxl,   // libjxl, without a parallel runner; whole
};

// Which helper program runs the decoder: the small one starts in a fraction of the Qt one's time.
enum class Program {
    Plain,  // tessaroll-picture-helper, which links no Qt
    Codecs, // tessaroll-picture-helper-codecs: libraries of their own, no Qt
    Qt,     // tessaroll-picture-helper-qt
    QtGui,  // the same, with a GUI application object: vector pictures draw text
};

// The text a picture of the kind that is not valid fails with.
enum class Wording {
    Jpeg,     // "JPEG error #%d", with libjpeg's number
    Bitmap,   // "Bitmap image is not valid"
    Icon,     // "Icon image is not valid"
    Metafile, // "Metafile is not valid"
};

struct KindRow {
    PictureKind kind;
    // The dialog's name of the kind.
    std::string_view filter;
    // Lower case, separated by blanks. Classic ones have a filter row each, in the dialog's first
    // rows; the others share one row.
    std::string_view classic;
    std::string_view others;
    Decoder decoder;
    Program program;
    Wording failure;
    // The Qt reader a Decoder::QtReader kind is read with; empty: the one named like the extension.
    std::string_view qtReader = {};
};

// In the dialog's order. A kind that is not in a row (PictureKind::QtFormat without one) is a
// format of Qt's list of readers, named by its extension.
inline constexpr std::array kKindRows = {
    KindRow{PictureKind::Jpeg, "JPEG Image File", "jpg jpeg", "jfif jpe mpo", Decoder::LibJpeg,
            Program::Plain, Wording::Jpeg},
    KindRow{PictureKind::Bitmap, "Bitmaps", "bmp", "", Decoder::Bitmap, Program::Qt,
            Wording::Bitmap},
    KindRow{PictureKind::Icon, "Icons", "ico", "", Decoder::Icon, Program::Qt, Wording::Icon},
    KindRow{PictureKind::Emf, "Enhanced Metafiles", "emf", "", Decoder::Emf, Program::QtGui,
            Wording::Metafile},
    KindRow{PictureKind::Wmf, "Metafiles", "wmf", "", Decoder::Wmf, Program::Qt, Wording::Metafile},
    KindRow{PictureKind::Png, "PNG Images", "", "png apng", Decoder::LibPng, Program::Plain,
            Wording::Bitmap},
    KindRow{PictureKind::Tiff, "TIFF Images", "", "tif tiff", Decoder::LibTiff, Program::Qt,
            Wording::Bitmap},
    KindRow{PictureKind::Webp, "WebP Images", "", "webp", Decoder::LibWebp, Program::Qt,
            Wording::Bitmap},
    KindRow{PictureKind::Svg, "SVG Images", "", "svg svgz", Decoder::Svg, Program::QtGui,
            Wording::Bitmap},
    KindRow{PictureKind::Heif, "HEIF Images", "", "heic heif hif", Decoder::LibHeif,
            Program::Codecs, Wording::Bitmap},
    KindRow{PictureKind::Avif, "AVIF Images", "", "avif", Decoder::LibAvif, Program::Codecs,
            Wording::Bitmap},
    KindRow{PictureKind::JpegXl, "JPEG XL Images", "", "jxl", Decoder::LibJxl, Program::Codecs,
            Wording::Bitmap},
    // Qt's reader of the Netpbm formats reads every one of them, whatever it is named.
    KindRow{PictureKind::QtFormat, "PNM Images", "", "pnm", Decoder::QtReader, Program::Qt,
            Wording::Bitmap, "ppm"},
};

// What every format of Qt's list of readers without a row of its own is.
inline constexpr KindRow kQtReaderRow{
    PictureKind::QtFormat, "", "", "", Decoder::QtReader, Program::Qt, Wording::Bitmap};

// Whether the blank-separated list holds word.
constexpr bool ListHolds(std::string_view list, std::string_view word) {
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        if (list.substr(0, blank) == word) {
            return true;
        }
        list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
    }
    return false;
}

// The row an extension in lower case belongs to, or nullptr: then only Qt's list of readers can
// tell whether it is a picture.
constexpr const KindRow* RowOfExtension(std::string_view suffix) {
    for (const KindRow& row : kKindRows) {
        if (!suffix.empty() && (ListHolds(row.classic, suffix) || ListHolds(row.others, suffix))) {
            return &row;
        }
    }
    return nullptr;
}

// How a kind is decoded and worded; QtFormat is any of Qt's readers.
constexpr const KindRow& RowOf(PictureKind kind) {
    for (const KindRow& row : kKindRows) {
        if (row.kind == kind && kind != PictureKind::QtFormat) {
            return row;
        }
    }
    return kQtReaderRow;
}

// Every kind but Qt's other readers has a row, and only one.
static_assert([] {
    for (std::uint32_t k = 1; k <= kLastPictureKind; ++k) {
        int rows = 0;
        for (const KindRow& row : kKindRows) {
            rows += row.kind == static_cast<PictureKind>(k) ? 1 : 0;
        }
        if (static_cast<PictureKind>(k) != PictureKind::QtFormat && rows != 1) {
            return false;
        }
    }
    return true;
}());

} // namespace picture::protocol
