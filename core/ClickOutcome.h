// What a click on the board did, so the window can make the matching copies of imagery.
#pragma once

#include "core/Cell.h"

#include <cstdint>

namespace core {

struct ClickOutcome {
    enum class Kind {
        Ignored, // no game running, or a point off the cells
        Picked,  // cell is picked: its imagery goes into the picked-piece image
        Swapped, // the piece picked at picked now lies at cell and the other way round
        Won,     // swapped, and the picture is whole
    };
    Kind kind = Kind::Ignored;
    Cell cell;   // the clicked cell
    Cell picked; // Swapped, Won: the cell the piece was picked from
    // Won: the seconds the win reports.
    std::int32_t seconds = 0;
};

} // namespace core
