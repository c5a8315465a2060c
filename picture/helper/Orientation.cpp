// Turning a picture stored on its side or mirrored into the way it is shown.
#include "picture/helper/Orientation.h"

#include <cstring>

namespace picture::helper {

Orientation OrientationOf(long long tagValue) {
    if (tagValue < 1 || tagValue > 8) {
        return Orientation::Upright;
    }
    return static_cast<Orientation>(tagValue);
}

bool SwapsAxes(Orientation orientation) {
    switch (orientation) {
    case Orientation::Transposed:
    case Orientation::TurnedRight:
    case Orientation::Transverse:
    case Orientation::TurnedLeft:
        return true;
    default:
        return false;
    }
}

Size Turned(Size size, Orientation orientation) {
    return SwapsAxes(orientation) ? Size{size.height, size.width} : size;
}

Raster Upright(Raster stored, Orientation orientation) {
    if (OrientationOf(static_cast<int>(orientation)) == Orientation::Upright) {
        return stored;
    }
    const int w = stored.size.width, h = stored.size.height;
    Raster shown(Turned(stored.size, orientation));
    // Where the stored pixel (x, y) is shown: the tag names the sides of the shown picture along
    // which the stored first row and first column lie.
    const auto place = [&](int x, int y, int& sx, int& sy) {
        switch (orientation) {
        case Orientation::Mirrored:
            sx = w - 1 - x, sy = y;
            break;
        case Orientation::UpsideDown:
            sx = w - 1 - x, sy = h - 1 - y;
            break;
        case Orientation::Flipped:
            sx = x, sy = h - 1 - y;
            break;
        case Orientation::Transposed:
            sx = y, sy = x;
            break;
        case Orientation::TurnedRight:
            sx = h - 1 - y, sy = x;
            break;
        case Orientation::Transverse:
            sx = h - 1 - y, sy = w - 1 - x;
            break;
        case Orientation::TurnedLeft:
            sx = y, sy = w - 1 - x;
            break;
        default:
            sx = x, sy = y;
            break;
        }
    };
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = stored.Row(y);
        for (int x = 0; x < w; ++x, in += 4) {
            int sx = 0, sy = 0;
            place(x, y, sx, sy);
            std::memcpy(shown.Row(sy) + static_cast<std::size_t>(sx) * 4, in, 4);
        }
    }
    return shown;
}

} // namespace picture::helper
