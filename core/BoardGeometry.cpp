// Where the cells lie on the board and where the enlarged pieces are drawn, in logical pixels.
#include "core/BoardGeometry.h"

namespace core {

Grid5<TRect> CellRectsOf(std::int32_t width, std::int32_t height) {
    const std::int32_t w = width / GridSize;
    const std::int32_t h = height / GridSize;
    Grid5<TRect> rects;
    for (int c = 1; c <= GridSize; ++c) {
        for (int r = 1; r <= GridSize; ++r) {
            rects[c][r] = TRect{w * (c - 1), h * (r - 1), w * c, h * r};
        }
    }
    return rects;
}

void BoardGeometry::ComputeCellRects(std::int32_t width, std::int32_t height) {
    CellRects = CellRectsOf(width, height);
}

Cell CellAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    const std::int32_t w = width / GridSize;
    const std::int32_t h = height / GridSize;
    // A board narrower than five pixels has no cells; answer a cell off the grid, not a crash.
    if (w == 0 || h == 0) {
        return {0, 0};
    }
    return {x / w + 1, y / h + 1};
}

} // namespace core
