// Where each line of a text file starts: four bytes a line, however large the file.
#include "LineIndex.h"

#include <algorithm>

void LineIndex::AddBlock() {
    blocks_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(kBlockMask + 1));
}

std::uint32_t LineIndex::HighAt(std::size_t i) const {
    const auto after =
        std::upper_bound(highSince_.begin(), highSince_.end(), i,
                         [](std::size_t n, const HighPart& h) { return n < h.since; });
    return after == highSince_.begin() ? 0 : std::prev(after)->high;
}
