// The kinds of picture the helper decodes, each with its own decoder and failure text.
#pragma once

#include <cstdint>

namespace picture::protocol {

// Sent to the helper as its number. The game decides the kind from the extension, once; the
// helper never looks at a file name.
enum class PictureKind : std::uint32_t {
    Jpeg = 1,     // .jpg, .jpeg: our libjpeg reader
    Bitmap = 2,   // .bmp: Qt's reader, with the 56-byte header widened first
    Icon = 3,     // .ico: Qt's reader, drawn at its own size
    Emf = 4,      // libemf2svg, then QtSvg
    Wmf = 5,      // libwmf
    Svg = 6,      // .svg, .svgz: QtSvg
    QtFormat = 7, // every other format one of Qt's readers takes, named by the reader
};

constexpr std::uint32_t kLastPictureKind = static_cast<std::uint32_t>(PictureKind::QtFormat);

} // namespace picture::protocol
