// The picture helper's reply on its standard output, written by the helper and checked by the game.
#pragma once

#include <cstdint>

namespace picture::protocol {

// All fields are 32-bit unsigned, little-endian, in this order:
//   magic, version, status, code, own width, own height, flags, count,
//   then count pairs (width, height), then each rendering's pixels: width * height * 4 bytes of
//   premultiplied BGRA, rows top to bottom, no padding.
// On failure (status kFailed) the reply ends after count, which is 0; code is libjpeg's message
// number for a JPEG, 0 otherwise.
constexpr std::uint32_t kMagic = 0x58505354; // "TSPX"
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kLoaded = 0;
constexpr std::uint32_t kFailed = 1;
constexpr std::uint32_t kDrawnAtOwnSize = 1; // flag: an icon drawn at its own size at the corner
constexpr int kHeaderFields = 8;

// The largest rendering side either end accepts.
constexpr int kMaxSide = 16384;

} // namespace picture::protocol
