// The statistics table: its counts, the texts of the file's non-empty cells in one buffer with a
// sorted table of where each is, and the window's header texts over row 0.
#pragma once

#include "toolkit/grid/GridLimits.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CellStore {
  public:
    // Kept text and table entries past this fail a load with "Out of memory"; so does a single
    // line longer than this. Real score files are kilobytes.
    static constexpr std::size_t kDefaultCeiling = std::size_t{64} << 20;
    // What each kept cell costs beside its text: one table entry.
    static constexpr std::size_t kEntryBytes = 16;

    explicit CellStore(std::size_t ceiling = kDefaultCeiling) : ceiling_(ceiling) {}

    // Sets aside room for what `cells` cells read from `bytes` of the file can keep, the ceiling
    // at most, so that building within it never moves what is kept: a copy while growing would
    // hold the text twice. Pages of the room are only touched as it fills.
    void Reserve(std::uint64_t bytes, std::uint64_t cells);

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

class ScoreTable {
  public:
    static constexpr const char* kHeaders[] = {"Picture Name", "Times Played", "Fastest Time",
                                               "Least Moves",  "Avg. Time",    "Avg. Movies",
                                               "Total Time",   "Total Movies"};
    static constexpr qint64 kHeaderCount = static_cast<qint64>(std::size(kHeaders));

    qint64 ColCount() const { return colCount_; }
    qint64 RowCount() const { return rowCount_; }
    // A count below 1 is taken as 1. Too many columns throws and keeps the count as it was.
    void SetColCount(qint64 count);
    void SetRowCount(qint64 count);

    // The cells as read: place k is column k / RowCount(), row k % RowCount().
    void SetCells(CellStore cells) { cells_ = std::move(cells); }
    const CellStore& Cells() const { return cells_; }
    // Cells (0, 0) to (7, 0) show the header texts from now on, also outside the counts.
    void WriteHeaders() { headers_ = true; }

    // Valid until the table changes.
    std::string_view CellText(qint64 col, qint64 row) const;
    bool IsHeader(qint64 col, qint64 row) const {
        return headers_ && row == 0 && col >= 0 && col < kHeaderCount;
    }

  private:
    qint64 colCount_ = 8;
    qint64 rowCount_ = 2;
    CellStore cells_;
    bool headers_ = false;
};

// How a cell's bytes are shown: as UTF-8 when they are valid UTF-8, else as Windows-1252.
QString DecodeCellText(std::string_view bytes);
