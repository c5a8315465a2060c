// Whether two rectangles of one picture hold exactly the same pixels.
#include "toolkit/SamePixels.h"

#include <cstring>

namespace tk {

// Works row by row: memcmp over width times four bytes, leaving at the first difference. The
// fourth byte counts too, so pixels differing only there are not the same.
bool SamePixels(const QImage& image, const QRect& a, const QRect& b) {
    const QRect whole = image.rect();
    if (image.depth() != 32 || a.size() != b.size() || a.isEmpty() || !whole.contains(a) ||
        !whole.contains(b)) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        // A rectangle with left 10 starts 40 bytes into its scan line.
        const uchar* rowA =
            image.constScanLine(a.top() + y) + static_cast<std::size_t>(a.left()) * 4;
        const uchar* rowB =
            image.constScanLine(b.top() + y) + static_cast<std::size_t>(b.left()) * 4;
        if (std::memcmp(rowA, rowB, rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace tk
