// An ascending list of 64-bit numbers at four bytes an entry.
#include "LineIndex.h"

#include "LargeMemory.h"

#include <algorithm>

namespace {
// Must match the kBlockMask + 1 entries AppendSlow counts per block: 524288 of 4 bytes, 2 MiB.
constexpr std::size_t kBlockBytes = (std::size_t{1} << 19) * sizeof(std::uint32_t);
}

LineIndex::Block::Block(bool huge)
    : words_(static_cast<std::uint32_t*>(largemem::Allocate(kBlockBytes, huge))), huge_(huge) {}

LineIndex::Block::~Block() {
    // A moved-from block has null words_, which Free ignores.
    largemem::Free(words_, kBlockBytes, huge_);
}

void LineIndex::AppendSlow(std::uint64_t offset) {
    if (next_ == limit_) {
        blocks_.reserve(blocks_.size() + 1);
        blocks_.emplace_back(!blocks_.empty());
        next_ = blocks_.back().Words();
        limit_ = next_ + (kBlockMask + 1);
    }
    const std::uint32_t high = static_cast<std::uint32_t>(offset >> 32);
    if (high != high_) {
        // count_ is still this entry's own index, so the new part covers it too.
        highSince_.push_back({count_, high});
        high_ = high;
    }
    *next_++ = static_cast<std::uint32_t>(offset);
    ++count_;
}

std::uint32_t LineIndex::HighAt(std::size_t i) const {
    // The last part starting at or before i applies, and ahead of the first one the half is 0:
    // with {7, 1} alone, entry 6 gives 0 and entry 7 gives 1.
    const auto after =
        std::upper_bound(highSince_.begin(), highSince_.end(), i,
                         [](std::size_t n, const HighPart& h) { return n < h.since; });
    return after == highSince_.begin() ? 0 : std::prev(after)->high;
}
