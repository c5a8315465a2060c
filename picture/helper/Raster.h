// A finished rendering, laid out as the reply sends it.
#pragma once

#include "FitInside.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture::helper {

using protocol::Size;

// Premultiplied BGRA, rows top to bottom, no padding.
struct Raster {
    Size size;
    std::vector<std::uint8_t> bgra;

    Raster() = default;
    // Transparent. Throws std::bad_alloc when it cannot be held.
    explicit Raster(Size s)
        : size(s),
          bgra(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4, 0) {}
    std::uint8_t* Row(int y) { return bgra.data() + static_cast<std::size_t>(y) * RowBytes(); }
    const std::uint8_t* Row(int y) const {
        return bgra.data() + static_cast<std::size_t>(y) * RowBytes();
    }
    std::size_t RowBytes() const { return static_cast<std::size_t>(size.width) * 4; }
};

} // namespace picture::helper
