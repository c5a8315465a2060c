// The texts of a table's non-empty cells, in order, with the place of each.
#include "CellStore.h"

#include "LargeMemory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {
constexpr std::size_t kFirstCapacity = std::size_t{64} << 10;

bool Huge(std::size_t capacity) {
    return capacity >= largemem::kHugeFrom;
}
} // namespace

CellStore::CellStore(CellStore&& other) noexcept
    : ceiling_(other.ceiling_), bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)),
      cellStart_(std::exchange(other.cellStart_, 0)), starts_(std::move(other.starts_)),
      places_(std::move(other.places_)) {}

CellStore& CellStore::operator=(CellStore&& other) noexcept {
    if (this != &other) {
        largemem::Free(bytes_, capacity_, Huge(capacity_));
        ceiling_ = other.ceiling_;
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        cellStart_ = std::exchange(other.cellStart_, 0);
        starts_ = std::move(other.starts_);
        places_ = std::move(other.places_);
    }
    return *this;
}

CellStore::~CellStore() {
    largemem::Free(bytes_, capacity_, Huge(capacity_));
}

char* CellStore::Room(std::size_t n) {
    // The cell being built needs its two index entries too when it ends.
    if (n > ceiling_ || StoredBytes() + 8 > ceiling_ - n) {
        // A table past its ceiling is treated as memory running out; the unfinished cell is
        // given up.
        size_ = cellStart_;
        throw std::bad_alloc();
    }
    if (capacity_ - size_ < n) {
        const std::size_t wanted =
            std::min(std::max({size_ + n, capacity_ * 2, kFirstCapacity}), ceiling_);
        bytes_ = static_cast<char*>(
            largemem::Resize(bytes_, capacity_, Huge(capacity_), wanted, Huge(wanted)));
        capacity_ = wanted;
    }
    return bytes_ + size_;
}

void CellStore::Append(const char* bytes, std::size_t n) {
    if (n == 0) {
        return;
    }
    std::memcpy(Room(n), bytes, n);
    size_ += n;
}

void CellStore::AppendZeros(std::uint64_t n) {
    if (n == 0) {
        return;
    }
    if (n > ceiling_) {
        size_ = cellStart_;
        throw std::bad_alloc();
    }
    std::memset(Room(std::size_t(n)), 0, std::size_t(n));
    size_ += n;
}

void CellStore::EndCell(std::uint64_t place) {
    if (size_ == cellStart_) {
        return;
    }
    try {
        starts_.Append(cellStart_);
        try {
            places_.Append(place);
        } catch (...) {
            starts_.DropLast();
            throw;
        }
    } catch (...) {
        size_ = cellStart_;
        throw;
    }
    cellStart_ = size_;
}

std::string_view CellStore::TextOf(std::size_t i) const {
    const std::size_t start = static_cast<std::size_t>(starts_[i]);
    const std::size_t stop =
        i + 1 < starts_.Size() ? static_cast<std::size_t>(starts_[i + 1]) : cellStart_;
    return std::string_view(bytes_ + start, stop - start);
}

std::string_view CellStore::At(std::uint64_t place) const {
    // Places ascend: a binary search over the index.
    std::size_t low = 0;
    std::size_t high = places_.Size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (places_[middle] < place) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == places_.Size() || places_[low] != place) {
        return {};
    }
    return TextOf(low);
}
