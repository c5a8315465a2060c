// Where a decoder that works row by row delivers the picture.
#pragma once

#include "picture/helper/Raster.h"

#include <cstdint>
#include <vector>

namespace picture::helper {

// How the bytes of a decoded row are laid out.
enum class Layout {
    Rgb,  // 3 bytes a pixel, opaque
    Bgra, // 4 bytes a pixel, premultiplied: the reply's own layout
};

constexpr int BytesPerPixel(Layout layout) {
    return layout == Layout::Rgb ? 3 : 4;
}

// How the stored picture is turned to be shown upright: the values of the Orientation tag of EXIF
// and TIFF (274). Upright is also every value outside 1 to 8.
enum class Orientation {
    Upright = 1,
    Mirrored = 2,    // left and right swapped
    UpsideDown = 3,  // turned 180 degrees
    Flipped = 4,     // top and bottom swapped
    Transposed = 5,  // mirrored across the top-left to bottom-right diagonal
    TurnedRight = 6, // shown turned 90 degrees clockwise from how it is stored
    Transverse = 7,  // mirrored across the other diagonal
    TurnedLeft = 8,  // shown turned 90 degrees anticlockwise from how it is stored
};

// What a picture's header says about showing it, handed over before Plan. Each may be left out.
struct Presentation {
    Orientation orientation = Orientation::Upright;
    std::vector<std::uint8_t> iccProfile; // the embedded colour profile, as stored
};

// Member functions may throw; decoding then stops cleanly.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // What the header says about showing the picture, before Plan; a decoder that applies the
    // orientation itself leaves it Upright.
    virtual void Present(const Presentation& presentation) { (void)presentation; }
    // The picture's own size is known; returns the largest size it will be reduced to, so that a
    // decoder able to reduce as it decodes can pick its scale.
    virtual Size Plan(Size picture) = 0;
    // Decoding starts at this size; every row that follows has width * BytesPerPixel(layout).
    virtual void Start(Size decoded, Layout layout) = 0;
    virtual void Row(const std::uint8_t* row) = 0;
};

} // namespace picture::helper
