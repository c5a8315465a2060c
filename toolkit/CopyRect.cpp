// The rectangle copy: nearest-neighbour scaling, no smoothing, no blending.
#include "toolkit/CopyRect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

    // Only destination columns inside dst whose source column lies inside src are written.
    // Source column of destination column dx: floor((2*dx + 1) * sw / (2 * dw)).
    const int firstX = std::max(0, dstRect.left());
    const int endX = std::min(dst.width(), dstRect.left() + static_cast<int>(dw));
    if (firstX >= endX) {
        return;
    }
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(endX - firstX));
    for (int x = firstX; x < endX; ++x) {
        const qint64 dx = x - dstRect.left();
        columns.push_back(srcRect.left() + static_cast<int>((2 * dx + 1) * sw / (2 * dw)));
    }
    const bool allColumnsInside =
        columns.front() >= 0 && columns.back() < src.width(); // columns rise with x

    // One detach each, not one per row. A copy within one image reads every source row
    // into a buffer before writing, so it never reads a pixel it has just written.
    const bool sameImage = &dst == &src;
    std::uint8_t* outBits = dst.bits();
    const std::uint8_t* inBits = sameImage ? outBits : src.constBits();
    const qsizetype outStride = dst.bytesPerLine();
    const qsizetype inStride = src.bytesPerLine();
    std::vector<std::uint32_t> row(columns.size());

    for (qint64 dy = 0; dy < dh; ++dy) {
        const int y = dstRect.top() + static_cast<int>(dy);
        const int sy = srcRect.top() + static_cast<int>((2 * dy + 1) * sh / (2 * dh));
        if (y < 0 || y >= dst.height() || sy < 0 || sy >= src.height()) {
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(inBits + sy * inStride);
        auto* out = reinterpret_cast<std::uint32_t*>(outBits + y * outStride) + firstX;
        if (allColumnsInside) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                row[i] = in[columns[i]];
            }
            std::memcpy(out, row.data(), row.size() * sizeof(std::uint32_t));
        } else {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int sx = columns[i];
                if (sx >= 0 && sx < src.width()) {
                    row[i] = in[sx];
                }
            }
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int sx = columns[i];
                if (sx >= 0 && sx < src.width()) {
                    out[i] = row[i];
                }
            }
        }
    }
}

} // namespace tk
