// The texts of a table's non-empty cells, in order, with the place of each: empty cells cost
// nothing, and everything kept counts against a ceiling.
#pragma once

#include "LineIndex.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class CellStore {
  public:
    // Past this many stored bytes (texts and their index) a load fails with "Out of memory".
    static constexpr std::size_t kDefaultCeiling = std::size_t{1} << 30;

    explicit CellStore(std::size_t ceiling = kDefaultCeiling) : ceiling_(ceiling) {}
    CellStore(CellStore&& other) noexcept;
    CellStore& operator=(CellStore&& other) noexcept;
    ~CellStore();

    // Building, one cell at a time at ascending places: append its bytes, then end it. A cell
    // that got no bytes leaves no trace. Throws std::bad_alloc past the ceiling, before
    // taking the memory; the cells ended so far stay.
    void Append(const char* bytes, std::size_t n);
    void AppendZeros(std::uint64_t n);
    void EndCell(std::uint64_t place);

    // The text stored at place, empty when none is.
    std::string_view At(std::uint64_t place) const;

    std::size_t CellCount() const { return places_.Size(); }
    std::uint64_t PlaceOf(std::size_t i) const { return places_[i]; }
    std::string_view TextOf(std::size_t i) const;

    // Bytes counted against the ceiling: the texts and four bytes a cell for each of the two
    // indexes.
    std::size_t StoredBytes() const { return size_ + 8 * places_.Size(); }
    std::size_t Ceiling() const { return ceiling_; }

  private:
    char* Room(std::size_t n);

    std::size_t ceiling_;
    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // Where the cell being built starts in bytes_.
    std::size_t cellStart_ = 0;
    LineIndex starts_;
    LineIndex places_;
};
