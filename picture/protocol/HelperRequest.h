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
// What each kind is and how it is decoded: PictureKinds.h.
enum class PictureKind : std::uint32_t {
    Jpeg = 1,
    Bitmap = 2,
    Icon = 3,
    Emf = 4,
    Wmf = 5,
    Svg = 6,
    QtFormat = 7, // every other format one of Qt's readers takes, named by FORMAT
    Png = 8,
    Tiff = 9,
    Webp = 10,
    Heif = 11,
    Avif = 12,
    JpegXl = 13,
};

constexpr std::uint32_t kLastPictureKind = static_cast<std::uint32_t>(PictureKind::JpegXl);

// The environment variable through which the game passes its own process id, so that a helper
// whose game ended before the helper could ask to die with it notices and ends at once.
constexpr const char* kGamePidVariable = "TESSAROLL_GAME_PID";

} // namespace picture::protocol
