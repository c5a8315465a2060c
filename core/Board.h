// The board model: which piece lies in which cell, the exchange, the solved test and the scramble.
#pragma once

#include "core/Cell.h"
#include "core/Grid5.h"

#include <cstdint>
#include <functional>

namespace core {

// The piece number lying in each cell; all 0 until the first picture is loaded.
using PieceGrid = Grid5<std::uint8_t>;

// draw() must return a uniform value 0..4; swapImagery(a, b) exchanges two cells' imagery.
using DrawFn = std::function<int()>;
using SwapImageryFn = std::function<void(Cell, Cell)>;

inline constexpr int ScrambleSwaps = 100;

// The number of the piece that belongs in a cell: column * 5 + row, 6..30.
constexpr std::uint8_t PieceNumber(Cell c) {
    return static_cast<std::uint8_t>(c.Col * 5 + c.Row);
}

// Every cell gets its own piece.
void ResetBoard(PieceGrid& board);
void SwapCells(PieceGrid& board, Cell a, Cell b);
// Every cell holds its own piece, or one whose look (see Looks.h) is that of its own; a looks
// table of zeros judges by piece numbers alone.
bool IsSolved(const PieceGrid& board, const PieceGrid& looks);
// 100 passes of four draws, the imagery exchanged before the board's entries.
void Scramble(PieceGrid& board, const DrawFn& draw, const SwapImageryFn& swapImagery);

} // namespace core
