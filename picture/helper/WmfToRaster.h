// Renders a Windows metafile with libwmf's GD device into premultiplied BGRA pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace picture::helper {

struct Raster {
    int ownWidth = 0; // the picture's own size in pixels at 96 dots per inch
    int ownHeight = 0;
    int width = 0; // the size it was rendered at
    int height = 0;
    std::vector<std::uint8_t> bgra;
};

struct Extent {
    int width = 0;
    int height = 0;
};

// Renders the whole metafile whose bytes are wmf, stretched to the size sizeFor gives for its own
// size; throws std::bad_alloc when the drawing does not fit in memory. libwmf stays out of the
// caller's headers: its names clash with Qt's.
bool WmfToRaster(std::string& wmf, const std::function<Extent(Extent own)>& sizeFor,
                 Raster& raster);

} // namespace picture::helper
