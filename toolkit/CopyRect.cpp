// The rectangle copy: nearest-neighbour scaling, no smoothing, no blending.
#include "CopyRect.h"

#include <cstdint>
#include <vector>

namespace tk {

void CopyRect(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect) {
    if (dstRect.isEmpty() || srcRect.isEmpty() || dst.isNull() || src.isNull() ||
        dst.depth() != 32 || src.depth() != 32) {
        return;
    }
    const qint64 sw = srcRect.width();
    const qint64 sh = srcRect.height();
    const qint64 dw = dstRect.width();
    const qint64 dh = dstRect.height();

    // Source column of every destination column: floor((2*dx + 1) * sw / (2 * dw)).
    std::vector<int> columns(static_cast<std::size_t>(dw));
    for (qint64 dx = 0; dx < dw; ++dx) {
        columns[static_cast<std::size_t>(dx)] =
            srcRect.left() + static_cast<int>((2 * dx + 1) * sw / (2 * dw));
    }
    // Read the source rows into a buffer first, so a copy within one image cannot read pixels
    // it has already written.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(dw));
    const QImage& source = src;
    for (qint64 dy = 0; dy < dh; ++dy) {
        const int sy = srcRect.top() + static_cast<int>((2 * dy + 1) * sh / (2 * dh));
        const int y = dstRect.top() + static_cast<int>(dy);
        if (sy < 0 || sy >= source.height() || y < 0 || y >= dst.height()) {
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(sy));
        for (qint64 dx = 0; dx < dw; ++dx) {
            const int sx = columns[static_cast<std::size_t>(dx)];
            row[static_cast<std::size_t>(dx)] = (sx >= 0 && sx < source.width()) ? in[sx] : 0;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(dst.scanLine(y));
        for (qint64 dx = 0; dx < dw; ++dx) {
            const int x = dstRect.left() + static_cast<int>(dx);
            const int sx = columns[static_cast<std::size_t>(dx)];
            if (x >= 0 && x < dst.width() && sx >= 0 && sx < source.width()) {
                out[x] = row[static_cast<std::size_t>(dx)];
            }
        }
    }
}

} // namespace tk
