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

// width pixels of straight RGBA (alpha last) as the premultiplied BGRA of the renderings.
inline void PremultipliedBgra(const std::uint8_t* rgba, std::uint8_t* bgra, std::size_t width) {
    for (std::size_t i = 0; i < width * 4; i += 4) {
        bgra[i] = rgba[i + 2];
        bgra[i + 1] = rgba[i + 1];
        bgra[i + 2] = rgba[i];
        bgra[i + 3] = rgba[i + 3];
    }
    Premultiply(bgra, width);
}

} // namespace picture::helper
