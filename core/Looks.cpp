// Which pieces look alike: pieces of one look count as in place in each other's cell.
#include "core/Looks.h"

#include "core/Board.h"

namespace core {

Grid5<std::uint8_t> LooksOf(const SameImageryFn& same) {
    Grid5<std::uint8_t> looks;
    for (int c = 1; c <= GridSize; ++c) {
        for (int r = 1; r <= GridSize; ++r) {
            const Cell cell{c, r};
            if (looks[cell] != 0) {
                continue; // already matched to an earlier cell
            }
            // Later cells only: every earlier one has been given its look already.
            for (int c2 = c; c2 <= GridSize; ++c2) {
                for (int r2 = c2 == c ? r + 1 : 1; r2 <= GridSize; ++r2) {
                    const Cell other{c2, r2};
                    if (looks[other] == 0 && same(cell, other)) {
                        looks[cell] = PieceNumber(cell);
                        looks[other] = PieceNumber(cell);
                    }
                }
            }
        }
    }
    return looks;
}

} // namespace core
