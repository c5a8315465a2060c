// Which pieces look alike: pieces of one look count as in place in each other's cell.
#pragma once

#include "core/Cell.h"
#include "core/Grid5.h"

#include <cstdint>
#include <functional>

namespace core {

// same(a, b) tells whether the imagery of cells a and b of the whole picture is identical.
using SameImageryFn = std::function<bool(Cell, Cell)>;

// Each cell's look: the piece number of the first cell, in storage order, whose imagery is
// identical to it; 0 for a cell like no other, so a picture of distinct pieces keeps the exact
// rule.
Grid5<std::uint8_t> LooksOf(const SameImageryFn& same);

} // namespace core
