// The board model: which piece lies in which cell, the cells' geometry, picking and the scramble.
#pragma once

#include "GameState.h"

#include <cstdint>

namespace core {

// The number of the piece that belongs in a cell: column * 5 + row, 6..30.
constexpr std::uint8_t PieceNumber(Cell c) {
    return static_cast<std::uint8_t>(c.Col * 5 + c.Row);
}

// Each cell's rectangle on a board of this size, as ComputeCellRects sets them.
Grid5<TRect> CellRectsOf(std::int32_t width, std::int32_t height);

// The cell under a board point, with the board's current size. Points off the board
// can give columns and rows outside 1..5; callers decide what to do with them.
Cell CellAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

inline constexpr int ScrambleSwaps = 100;

} // namespace core
