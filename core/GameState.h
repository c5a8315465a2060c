// The game's state as one value: the variables the rules name, and what changes them.
#pragma once

#include "Geometry.h"

#include <cstdint>
#include <functional>

namespace core {

// draw() must return a uniform value 0..4; swapImagery(a, b) exchanges two cells' imagery.
using DrawFn = std::function<int()>;
using SwapImageryFn = std::function<void(Cell, Cell)>;

// A fresh value is the state at program start, so starting over is assigning a new one.
struct GameState {
    // The piece number lying in each cell.
    Grid5<std::uint8_t> Board;
    // Each cell's rectangle on the board surface.
    Grid5<TRect> CellRects;
    // True: the next click on the board picks a piece; false: it places the picked one.
    bool PickPending = false;
    std::int32_t PickedCol = 0;
    std::int32_t PickedRow = 0;
    // Completed swaps of the current game.
    std::int32_t Moves = 0;
    // The drawing area of the enlarged piece images.
    TRect PieceRect;
    // The limit of the next game in minutes: 1, 3 or 5.
    std::int32_t Minutes = 1;
    // For each cell, the look of the piece that belongs there: pieces of one nonzero look have
    // pixel-identical imagery, so either counts as in place in the other's cell. 0 means "like
    // no other piece", and a fresh value judges by piece numbers alone.
    Grid5<std::uint8_t> Looks;

    // The board model (Board.cpp).
    void ResetBoard();
    void ComputeCellRects(std::int32_t width, std::int32_t height);
    void SwapCells(Cell a, Cell b);
    bool IsSolved() const;
    void Scramble(const DrawFn& draw, const SwapImageryFn& swapImagery);

    // The time limit (TimeLimit.cpp): the seconds a win reports with the time bar at bar.
    std::int32_t ElapsedSeconds(std::int32_t bar) const;
};

} // namespace core
