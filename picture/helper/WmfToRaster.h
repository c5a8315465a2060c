// Renders a Windows metafile with libwmf's GD device into premultiplied BGRA pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace picture::helper {

struct Raster {
    int ownWidth = 0; // the picture's own size in pixels at 96 dots per inch
    int ownHeight = 0;
    int width = 0; // the size it was rendered at
    int height = 0;
    std::vector<std::uint8_t> bgra;
};

// Renders the whole picture stretched to width x height, or with fit reduced (never enlarged) to
// fit inside it keeping its proportions.
bool WmfToRaster(const char* path, int width, int height, bool fit, Raster& raster);

} // namespace picture::helper
