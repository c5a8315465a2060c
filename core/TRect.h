// A rectangle in pixels, as the board's geometry gives them.
#pragma once

#include <cstdint>

namespace core {

// Left, Top inclusive; Right, Bottom just outside the area.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

} // namespace core
