// Straight alpha to the premultiplied alpha the renderings are made of.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture::helper {

// width pixels of 4 bytes, alpha last, in place.
inline void Premultiply(std::uint8_t* pixels, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i, pixels += 4) {
        const unsigned a = pixels[3];
        if (a != 255) {
            for (int c = 0; c < 3; ++c) {
                pixels[c] = static_cast<std::uint8_t>((pixels[c] * a + 127) / 255);
            }
        }
    }
}

} // namespace picture::helper
