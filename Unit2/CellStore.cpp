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
      runPlaces_(std::move(other.runPlaces_)), runFirsts_(std::move(other.runFirsts_)),
      lastPlace_(std::exchange(other.lastPlace_, 0)) {}

CellStore& CellStore::operator=(CellStore&& other) noexcept {
    if (this != &other) {
        largemem::Free(bytes_, capacity_, Huge(capacity_));
        ceiling_ = other.ceiling_;
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        cellStart_ = std::exchange(other.cellStart_, 0);
        starts_ = std::move(other.starts_);
        runPlaces_ = std::move(other.runPlaces_);
        runFirsts_ = std::move(other.runFirsts_);
        lastPlace_ = std::exchange(other.lastPlace_, 0);
    }
    return *this;
}

CellStore::~CellStore() {
    largemem::Free(bytes_, capacity_, Huge(capacity_));
}

char* CellStore::Room(std::size_t n) {
    // The cell being built needs its two index entries too when it ends.
    if (n > ceiling_ || StoredBytes() + kMostPerCell > ceiling_ - n) {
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

void CellStore::Reserve(std::size_t bytes) {
    const std::size_t wanted = std::min(bytes, ceiling_);
    if (wanted > capacity_) {
        bytes_ = static_cast<char*>(
            largemem::Resize(bytes_, capacity_, Huge(capacity_), wanted, Huge(wanted)));
        capacity_ = wanted;
    }
}

void CellStore::Trim() {
    if (bytes_ && capacity_ > size_ + size_ / 8 + 4096) {
        try {
            bytes_ = static_cast<char*>(
                largemem::Resize(bytes_, capacity_, Huge(capacity_), size_ + 1, Huge(size_ + 1)));
            capacity_ = size_ + 1;
        } catch (const std::bad_alloc&) {
            // Keeping the larger block is harmless.
        }
    }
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

std::string_view CellStore::TextOf(std::size_t i) const {
    const std::size_t start = static_cast<std::size_t>(starts_[i]);
    const std::size_t stop =
        i + 1 < starts_.Size() ? static_cast<std::size_t>(starts_[i + 1]) : cellStart_;
    return std::string_view(bytes_ + start, stop - start);
}

void CellStore::AddRun(std::uint64_t place, std::size_t first) {
    runPlaces_.Append(place);
    try {
        runFirsts_.Append(first);
    } catch (...) {
        runPlaces_.DropLast();
        throw;
    }
}

std::size_t CellStore::RunOf(std::size_t i) const {
    // The last run whose first cell is at or before i.
    std::size_t low = 0;
    std::size_t high = runFirsts_.Size();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (runFirsts_[middle] <= i) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

std::uint64_t CellStore::PlaceOf(std::size_t i) const {
    const std::size_t run = RunOf(i);
    return runPlaces_[run] + (i - runFirsts_[run]);
}

std::string_view CellStore::At(std::uint64_t place) const {
    if (runPlaces_.Size() == 0 || place < runPlaces_[0]) {
        return {};
    }
    // The last run starting at or before place.
    std::size_t low = 0;
    std::size_t high = runPlaces_.Size();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (runPlaces_[middle] <= place) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const std::uint64_t i = runFirsts_[low] + (place - runPlaces_[low]);
    const std::uint64_t end = low + 1 < runFirsts_.Size() ? runFirsts_[low + 1] : starts_.Size();
    return i < end ? TextOf(std::size_t(i)) : std::string_view();
}
