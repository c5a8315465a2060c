// Renders a Windows metafile with libwmf's GD device into premultiplied BGRA pixels.
#pragma once

#include "picture/helper/Raster.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace picture::helper {

// Renders the whole metafile whose bytes are wmf, stretched to the size sizeFor gives for its own
// size (own: its size in pixels at 96 dots per inch); throws std::bad_alloc when the drawing does
// not fit in memory. libwmf stays out of the caller's headers: its names clash with Qt's.
bool WmfToRaster(std::string& wmf, const std::function<Size(Size own)>& sizeFor, Raster& raster,
                 Size& own);

// Sets up libwmf for the one WmfToRaster call of this process ahead of the lock-down, with the
// faces of the fonts metafiles name most already open when openFonts: where nothing may be opened
// later, text is drawn with those.
void PrepareWmf(bool openFonts);

} // namespace picture::helper
