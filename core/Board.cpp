// The board model: which piece lies in which cell, the exchange, the solved test and the scramble.
#include "core/Board.h"

namespace core {

void ResetBoard(PieceGrid& board) {
    for (int c = 1; c <= GridSize; ++c) {
        for (int r = 1; r <= GridSize; ++r) {
            board[c][r] = PieceNumber({c, r});
        }
    }
}

void SwapCells(PieceGrid& board, Cell a, Cell b) {
    const std::uint8_t t = board[a];
    board[a] = board[b];
    board[b] = t;
}

namespace {

// The cell a piece belongs in (PieceNumber's inverse); numbers outside 6..30 land off the grid.
Cell HomeOf(std::uint8_t piece) {
    const std::int32_t col = (piece - 1) / GridSize;
    return {col, piece - col * GridSize};
}

} // namespace

bool IsSolved(const PieceGrid& board, const PieceGrid& looks) {
    for (int c = 1; c <= GridSize; ++c) {
        for (int r = 1; r <= GridSize; ++r) {
            const Cell cell{c, r};
            const std::uint8_t piece = board[cell];
            if (piece == PieceNumber(cell)) {
                continue;
            }
            // A piece that looks exactly like the one that belongs here leaves the picture whole.
            const Cell home = HomeOf(piece);
            const std::uint8_t look = looks[cell];
            if (look == 0 || !PieceGrid::Contains(home) || looks[home] != look) {
                return false;
            }
        }
    }
    return true;
}

void Scramble(PieceGrid& board, const DrawFn& draw, const SwapImageryFn& swapImagery) {
    for (int pass = 0; pass < ScrambleSwaps; ++pass) {
        // The four draws are made in this fixed order so a draw sequence replays exactly.
        const int a = draw() + 1;
        const int b = draw() + 1;
        const int c = draw() + 1;
        const int d = draw() + 1;
        const Cell cellA{a, b};
        const Cell cellB{c, d};
        swapImagery(cellA, cellB);
        SwapCells(board, cellA, cellB);
    }
}

} // namespace core
