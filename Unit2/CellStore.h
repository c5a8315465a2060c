// The texts of a table's non-empty cells in one buffer, with a sorted table of where each is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CellStore {
  public:
    // Kept text and table entries past this fail a load with "Out of memory"; so does a single
    // line longer than this. Real score files are kilobytes.
    static constexpr std::size_t kDefaultCeiling = std::size_t{64} << 20;
    // What each kept cell costs beside its text: one table entry.
    static constexpr std::size_t kEntryBytes = 16;

    explicit CellStore(std::size_t ceiling = kDefaultCeiling) : ceiling_(ceiling) {}

    // Building, one cell at a time at ascending places: push its bytes, then end it. A cell
    // that got no bytes leaves nothing. Past the ceiling the unfinished cell is dropped and
    // std::bad_alloc thrown; the cells ended before stay.
    void Push(char byte) {
        // The byte and the cell's own entry, which comes when it ends.
        if (StoredBytes() + 1 + kEntryBytes > ceiling_) {
            GiveUp();
        }
        text_.push_back(byte);
    }
    void EndCell(std::uint64_t place);
    [[noreturn]] void GiveUp();

    // The text stored at place, empty when none is.
    std::string_view At(std::uint64_t place) const;

    std::size_t CellCount() const { return entries_.size(); }
    std::uint64_t PlaceOf(std::size_t i) const { return entries_[i].place; }
    std::string_view TextOf(std::size_t i) const;

    std::size_t StoredBytes() const { return text_.size() + kEntryBytes * entries_.size(); }
    std::size_t Ceiling() const { return ceiling_; }

  private:
    struct Entry {
        std::uint64_t place;
        std::size_t offset;
    };
    static_assert(sizeof(Entry) <= kEntryBytes);

    std::size_t ceiling_;
    std::string text_;
    std::vector<Entry> entries_;
    // Where the cell being built starts in text_.
    std::size_t cellStart_ = 0;
};
