// The texts of a table's non-empty cells, in order, with the place of each: empty cells cost
// nothing, and everything kept counts against a ceiling.
#pragma once

#include "LineIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class CellStore {
  public:
    // Past this many stored bytes (texts and their index) a load fails with "Out of memory".
    static constexpr std::size_t kDefaultCeiling = std::size_t{1} << 30;

    explicit CellStore(std::size_t ceiling = kDefaultCeiling) : ceiling_(ceiling) {}
    CellStore(CellStore&& other) noexcept;
    CellStore& operator=(CellStore&& other) noexcept;
    ~CellStore();

    // Room for this many bytes of text up front (at most the ceiling): one block that growing
    // never moves. Only the pages written take memory.
    void Reserve(std::size_t bytes);
    // Gives back the room no text needs.
    void Trim();

    // Building, one cell at a time at ascending places: append its bytes, then end it. A cell
    // that got no bytes leaves no trace. Throws std::bad_alloc past the ceiling, before
    // taking the memory; the cells ended so far stay.
    void Append(const char* bytes, std::size_t n);
    void AppendZeros(std::uint64_t n);
    void EndCell(std::uint64_t place) {
        if (size_ == cellStart_) {
            return;
        }
        const std::size_t count = starts_.Size();
        const bool newRun = count == 0 || place != lastPlace_ + 1;
        try {
            starts_.Append(cellStart_);
            if (newRun) {
                AddRun(place, count);
            }
        } catch (...) {
            if (starts_.Size() > count) {
                starts_.DropLast();
            }
            size_ = cellStart_;
            throw;
        }
        lastPlace_ = place;
        cellStart_ = size_;
    }
    // A whole cell at once: Append and EndCell, inline for the common case of a short line.
    void AddCell(const char* bytes, std::size_t n, std::uint64_t place) {
        if (n <= capacity_ - size_ && n <= ceiling_ && StoredBytes() + kMostPerCell <= ceiling_ - n)
            [[likely]] {
            std::memcpy(bytes_ + size_, bytes, n);
            size_ += n;
        } else {
            Append(bytes, n);
        }
        EndCell(place);
    }

    // The text stored at place, empty when none is.
    std::string_view At(std::uint64_t place) const;

    std::size_t CellCount() const { return starts_.Size(); }
    std::uint64_t PlaceOf(std::size_t i) const;
    std::string_view TextOf(std::size_t i) const;

    // Bytes counted against the ceiling: the texts, four bytes a cell for where it starts, and
    // eight for each run of cells at consecutive places.
    std::size_t StoredBytes() const { return size_ + 4 * starts_.Size() + 8 * runPlaces_.Size(); }
    std::size_t Ceiling() const { return ceiling_; }

  private:
    // What ending a cell can add to the index.
    static constexpr std::size_t kMostPerCell = 12;

    char* Room(std::size_t n);
    void AddRun(std::uint64_t place, std::size_t first);
    // The run holding cell i.
    std::size_t RunOf(std::size_t i) const;

    std::size_t ceiling_;
    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // Where the cell being built starts in bytes_.
    std::size_t cellStart_ = 0;
    LineIndex starts_;
    // Cells at consecutive places form a run: its first place and its first cell. A table
    // without empty cells has one.
    LineIndex runPlaces_;
    LineIndex runFirsts_;
    std::uint64_t lastPlace_ = 0;
};
