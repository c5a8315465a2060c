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

void GameState::ComputeCellRects(std::int32_t width, std::int32_t height) {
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

void GameState::SwapCells(Cell a, Cell b) {
    const std::uint8_t t = Board[a];
    Board[a] = Board[b];
    Board[b] = t;
}

namespace {

// The cell a piece belongs in (PieceNumber's inverse); numbers outside 6..30 land off the grid.
Cell HomeOf(std::uint8_t piece) {
    const std::int32_t col = (piece - 1) / GridSize;
    return {col, piece - col * GridSize};
}

} // namespace

bool GameState::IsSolved() const {
    for (int c = 1; c <= GridSize; ++c) {
        for (int r = 1; r <= GridSize; ++r) {
            const Cell cell{c, r};
            const std::uint8_t piece = Board[cell];
            if (piece == PieceNumber(cell)) {
                continue;
            }
            // A piece that looks exactly like the one that belongs here leaves the picture whole.
            const Cell home = HomeOf(piece);
            const std::uint8_t look = Looks[cell];
            if (look == 0 || !Grid5<std::uint8_t>::Contains(home) || Looks[home] != look) {
                return false;
            }
        }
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
