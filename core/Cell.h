// A cell of the board: the address every rule of the game talks in.
#pragma once

#include <cstdint>

namespace core {

// Columns run left to right, rows top to bottom, each 1..5 on the board.
struct Cell {
    std::int32_t Col = 0;
    std::int32_t Row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

} // namespace core
