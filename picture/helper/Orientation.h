// Turning a picture stored on its side or mirrored into the way it is shown.
#pragma once

#include "picture/helper/Raster.h"
#include "picture/helper/RowSink.h"

namespace picture::helper {

// The orientation an EXIF or TIFF Orientation value names; every value outside 1 to 8 is upright.
Orientation OrientationOf(long long tagValue);

// Whether stored rows are shown as columns (5 to 8).
bool SwapsAxes(Orientation orientation);

// The shown size of a picture stored at size, which is also the stored size of one shown at size.
Size Turned(Size size, Orientation orientation);

// A rendering reduced in the stored orientation, turned and mirrored into the shown one. Area
// averaging commutes with these turns, so this equals reducing the upright picture.
Raster Upright(Raster stored, Orientation orientation);

} // namespace picture::helper
