// Hands a picture decoded whole to a sink as it is shown: turned and mirrored upright.
#pragma once

#include "picture/helper/RowSink.h"

#include <cstddef>
#include <cstdint>

namespace picture::helper {

// The size a picture stored at stored is shown at: its sides swapped for the orientations that
// turn it a quarter.
Size ShownSize(Size stored, Orientation orientation);

// Plans, starts and delivers to sink the rows of the picture shown upright, from the rows of pixels
// (stride bytes apart, in layout) as stored, which orientation turns to be shown.
void DeliverUpright(const std::uint8_t* pixels, std::ptrdiff_t stride, Size stored, Layout layout,
                    Orientation orientation, RowSink& sink);

} // namespace picture::helper
