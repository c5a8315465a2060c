// The texts of a table's non-empty cells in one buffer, with a sorted table of where each is.
#include "CellStore.h"

#include <algorithm>
#include <new>

void CellStore::EndCell(std::uint64_t place) {
    if (text_.size() == cellStart_) {
        return;
    }
    try {
        entries_.push_back({place, cellStart_});
    } catch (const std::bad_alloc&) {
        // Drops the bytes too, so text_ ends with the last entry's cell.
        GiveUp();
    }
    cellStart_ = text_.size();
}

void CellStore::GiveUp() {
    text_.resize(cellStart_);
    throw std::bad_alloc();
}

// A cell ends where the next starts, the last at cellStart_, so unfinished bytes stay out: with
// offsets 0 and 3 and cellStart_ 5, cell 1 is bytes 3 and 4.
std::string_view CellStore::TextOf(std::size_t i) const {
    const std::size_t end = i + 1 < entries_.size() ? entries_[i + 1].offset : cellStart_;
    return std::string_view(text_).substr(entries_[i].offset, end - entries_[i].offset);
}

std::string_view CellStore::At(std::uint64_t place) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), place,
                                     [](const Entry& e, std::uint64_t p) { return e.place < p; });
    // For an empty cell the search can land on a later kept one, so the place must match.
    if (it == entries_.end() || it->place != place) {
        return {};
    }
    return TextOf(std::size_t(it - entries_.begin()));
}
