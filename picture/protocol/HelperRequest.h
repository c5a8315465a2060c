// What the game asks the picture helper: its command line, and the picture on standard input.
#pragma once

#include <cstdint>

namespace picture::protocol {

//   tessaroll-picture-helper KIND FORMAT fill|fit WIDTH HEIGHT [WIDTH HEIGHT...] <FILE
//
// The picture file is standard input, opened by the game: the helper opens no file of its own.
// KIND is the number of a PictureKind; FORMAT names Qt's reader for the kinds Qt reads (the
// extension in lower case). "fill" renders the picture stretched to each size; "fit" renders it
// once, fitted inside the one size given keeping its proportions (a preview). Every side is
// 1 to kMaxSide, and all sizes together have at most kMaxRenderingPixels (HelperReply.h).
constexpr const char* kFill = "fill";
constexpr const char* kFit = "fit";

// The game decides the kind from the extension, once; the helper never looks at a file name.
enum class PictureKind : std::uint32_t {
    Jpeg = 1,     // .jpg, .jpeg: our libjpeg reader
    Bitmap = 2,   // .bmp: Qt's reader, with the 56-byte header widened first
    Icon = 3,     // .ico: Qt's reader, drawn at its own size
    Emf = 4,      // libemf2svg, then QtSvg
    Wmf = 5,      // libwmf
    Svg = 6,      // .svg, .svgz: QtSvg
    QtFormat = 7, // every other format one of Qt's readers takes, named by FORMAT
    Heif = 8,     // .heic, .heif, .hif: libheif
    Avif = 9,     // .avif: libavif
    JpegXl = 10,  // .jxl: libjxl
};

constexpr std::uint32_t kLastPictureKind = static_cast<std::uint32_t>(PictureKind::JpegXl);

// The environment variable through which the game passes its own process id, so that a helper
// whose game ended before the helper could ask to die with it notices and ends at once.
constexpr const char* kGamePidVariable = "TESSAROLL_GAME_PID";

} // namespace picture::protocol
