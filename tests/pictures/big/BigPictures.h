// Pictures of up to hundreds of megapixels written row by row, for the tests and benchmarks of
// the picture helper: nothing this size is kept in the repository or in memory.
#pragma once

#include <cstdint>
#include <string>

namespace big_pictures {

// The colour of pixel (x, y) in every picture written here: red grows across, green down, so a
// rendering shows whether rows and columns arrived in order.
void Colour(int x, int y, int width, int height, std::uint8_t rgb[3]);

struct PngOptions {
    bool interlaced = false;
    // Text chunks before the pixels: how many, and how many bytes each inflates to.
    int textChunks = 0;
    long long textBytes = 0;
    // Only the signature and the header chunk: a picture that claims its size and ends there.
    bool headerOnly = false;
};

// False when the file could not be written.
bool WritePng(const std::string& path, int width, int height, const PngOptions& options = {});

struct TiffOptions {
    int rowsPerStrip = 16; // ignored when tiled
    bool tiled = false;    // 256 x 256 tiles
    bool grey = false;
};

bool WriteTiff(const std::string& path, int width, int height, const TiffOptions& options = {});

// A lossy WebP; lossless when asked (libwebp then encodes from a whole 32-bit copy).
bool WriteWebp(const std::string& path, int width, int height, bool lossless = false);

} // namespace big_pictures
