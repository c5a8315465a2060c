// The size a picture is shown at when it must fit inside a box keeping its proportions.
#pragma once

#include <algorithm>
#include <cmath>

namespace picture::protocol {

// A picture's or a rendering's size in pixels. Both ends use it without sharing a library.
struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
};

// The largest size that fits inside box with the proportions of own, never enlarged, at least
// 1 x 1.
inline Size FitInside(Size own, Size box) {
    if (own.width <= box.width && own.height <= box.height) {
        return own;
    }
    const double scale = std::min(static_cast<double>(box.width) / own.width,
                                  static_cast<double>(box.height) / own.height);
    return {std::max(1, static_cast<int>(std::lround(own.width * scale))),
            std::max(1, static_cast<int>(std::lround(own.height * scale)))};
}

} // namespace picture::protocol
