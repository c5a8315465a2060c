// Where a decoder that works row by row delivers the picture.
#pragma once

#include "Raster.h"

#include <cstdint>

namespace picture::helper {

// How the bytes of a decoded row are laid out.
enum class Layout {
    Rgb,  // 3 bytes a pixel, opaque
    Bgra, // 4 bytes a pixel, premultiplied: the reply's own layout
};

constexpr int BytesPerPixel(Layout layout) {
    return layout == Layout::Rgb ? 3 : 4;
}

// Member functions may throw; decoding then stops cleanly.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // The picture's own size is known; returns the largest size it will be reduced to, so that a
    // decoder able to reduce as it decodes can pick its scale.
    virtual Size Plan(Size picture) = 0;
    // Decoding starts at this size; every row that follows has width * BytesPerPixel(layout).
    virtual void Start(Size decoded, Layout layout) = 0;
    virtual void Row(const std::uint8_t* row) = 0;
};

} // namespace picture::helper
