// Where the cells lie on the board and where the enlarged pieces are drawn, in logical pixels.
#pragma once

#include "core/Cell.h"
#include "core/Grid5.h"
#include "core/TRect.h"

#include <cstdint>

namespace core {

// The window's geometry of the board, apart from the rules: the rules never look at pixels.
struct BoardGeometry {
    // Each cell's rectangle on the board surface; empty until the first Start !.
    Grid5<TRect> CellRects;
    // The whole drawing area of the enlarged piece images, set when the window is created.
    TRect PieceRect;

    void ComputeCellRects(std::int32_t width, std::int32_t height);
};

// Each cell's rectangle on a board of this size, as ComputeCellRects sets them.
Grid5<TRect> CellRectsOf(std::int32_t width, std::int32_t height);

// The cell under a board point, with the board's current size. Points off the board can give
// columns and rows outside 1..5; callers decide what to do with them.
Cell CellAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

} // namespace core
