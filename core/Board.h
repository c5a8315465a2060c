// The board model: which piece lies in which cell, the cells' geometry, picking and the scramble.
#pragma once

#include "Geometry.h"

#include <cstdint>
#include <functional>

namespace core {

// Program-wide game state; lives for the whole run and is never saved.
extern Grid5<std::uint8_t> Board;
extern Grid5<TRect> CellRects;
extern bool PickPending;
extern std::int32_t PickedCol;
extern std::int32_t PickedRow;
extern std::int32_t Moves;
extern TRect PieceRect;

// Puts every variable above, and Minutes, back to its value at program start.
void ResetGameState();

// The number of the piece that belongs in a cell: column * 5 + row, 6..30.
constexpr std::uint8_t PieceNumber(Cell c) {
    return static_cast<std::uint8_t>(c.Col * 5 + c.Row);
}

void ResetBoard();
void ComputeCellRects(std::int32_t width, std::int32_t height);
// The cell under a board point, with the board's current size. Points off the board
// can give columns and rows outside 1..5; callers decide what to do with them.
Cell CellAt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
void SwapCells(Cell a, Cell b);
bool IsSolved();

// draw() must return a uniform value 0..4; swapImagery(a, b) exchanges two cells' imagery.
using DrawFn = std::function<int()>;
using SwapImageryFn = std::function<void(Cell, Cell)>;
inline constexpr int ScrambleSwaps = 100;
void Scramble(const DrawFn& draw, const SwapImageryFn& swapImagery);

} // namespace core
