// The picture helper's reply on its standard output, written by the helper and checked by the game.
#pragma once

#include "picture/protocol/PictureCaps.h"

#include <cstdint>

namespace picture::protocol {

// All fields are 32-bit unsigned, little-endian, in this order:
//   magic, version, status, code, own width, own height, flags, count,
//   then count pairs (width, height), then each rendering's pixels: width * height * 4 bytes of
//   premultiplied BGRA, rows top to bottom, no padding.
// status is kLoaded or a Failure; on failure the reply ends after count, and every field after
// status is 0 except code, which is libjpeg's message number for Failure::Jpeg.
constexpr std::uint32_t kMagic = 0x58505354; // "TSPX"
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kLoaded = 0;
constexpr std::uint32_t kDrawnAtOwnSize = 1; // flag: an icon drawn at its own size at the corner
constexpr int kHeaderFields = 8;

// Why a picture did not load.
enum class Failure : std::uint32_t {
    NotValid = 1,   // the contents are not a picture of the kind asked for
    CannotRead = 2, // not a regular file, larger than any picture file we read, or a read error
    TooLarge = 3,   // more memory or time than a load is given
    Jpeg = 4,       // libjpeg stopped, with its message number
};
constexpr std::uint32_t kLastFailure = static_cast<std::uint32_t>(Failure::Jpeg);

// libjpeg's message numbers the game names without including libjpeg; the helper checks them
// against jerror.h when it is built.
constexpr int kJpegFileRead = 36;      // "Input file read error"
constexpr int kJpegOutOfMemory = 54;   // "Insufficient memory"
constexpr int kJpegMessageCount = 127; // every number from 1 up to this one excluded is libjpeg's

} // namespace picture::protocol
