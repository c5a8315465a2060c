// Reads the Orientation tag from a picture's EXIF data, which is outside input like the rest.
#pragma once

#include "picture/helper/RowSink.h"

#include <cstddef>
#include <cstdint>

namespace picture::helper {

// The Orientation (tag 274) of the first directory of EXIF data: a TIFF header in either byte
// order, optionally behind JPEG's "Exif\0\0" (some WebP and PNG writers keep it too). Only the
// header and that directory's entries are read, every offset checked against size; anything
// malformed (a cut directory, an offset past the end, an entry not one short) is upright.
Orientation ExifOrientation(const std::uint8_t* data, std::size_t size);

} // namespace picture::helper
