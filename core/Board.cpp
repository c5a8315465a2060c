// The board model: which piece lies in which cell, the cells' geometry, picking and the scramble.
#include "Board.h"

namespace core {

void GameState::ResetBoard() {
    for (int c = 1; c <= GridSize; ++c) {
        for (int r = 1; r <= GridSize; ++r) {
            Board[c][r] = PieceNumber({c, r});
        }
    }
}

void GameState::ComputeCellRects(std::int32_t width, std::int32_t height) {
    const std::int32_t w = width / GridSize;
    const std::int32_t h = height / GridSize;
    for (int c = 1; c <= GridSize; ++c) {
        for (int r = 1; r <= GridSize; ++r) {
            CellRects[c][r] = TRect{w * (c - 1), h * (r - 1), w * c, h * r};
        }
    }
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

void GameState::SwapCells(Cell a, Cell b) {
    const std::uint8_t t = Board[a];
    Board[a] = Board[b];
    Board[b] = t;
}

bool GameState::IsSolved() const {
    std::uint8_t expected = 6;
    for (std::uint8_t piece : Board.Storage()) {
        if (piece != expected) {
            return false;
        }
        ++expected;
    }
    return true;
}

void GameState::Scramble(const DrawFn& draw, const SwapImageryFn& swapImagery) {
    for (int pass = 0; pass < ScrambleSwaps; ++pass) {
        // The four draws are made in this fixed order so a draw sequence replays exactly.
        const int a = draw() + 1;
        const int b = draw() + 1;
        const int c = draw() + 1;
        const int d = draw() + 1;
        const Cell cellA{a, b};
        const Cell cellB{c, d};
        swapImagery(cellA, cellB);
        SwapCells(cellA, cellB);
    }
}

} // namespace core
