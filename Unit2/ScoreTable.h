// The statistics table: its counts, the file's non-empty cell lines as read, and the window's
// header texts over row 0.
#pragma once

#include "CellStore.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

class ScoreTable {
  public:
    static constexpr qint64 kMaxColCount = 134217725;
    static constexpr const char* kHeaders[] = {"Picture Name", "Times Played", "Fastest Time",
                                               "Least Moves",  "Avg. Time",    "Avg. Movies",
                                               "Total Time",   "Total Movies"};
    static constexpr qint64 kHeaderCount = qint64(std::size(kHeaders));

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

    QByteArray Cell(qint64 col, qint64 row) const;
    // The same without a copy; valid until the table changes.
    std::string_view CellText(qint64 col, qint64 row) const;

    // Every non-empty cell inside the counts, column by column, each column top to bottom.
    // Takes time in proportion to the cells held, never to the counts.
    using CellVisitor = std::function<void(qint64 col, qint64 row, std::string_view text)>;
    void ForEachNonEmptyCell(const CellVisitor& visit) const;

  private:
    bool IsHeader(qint64 col, qint64 row) const {
        return headers_ && row == 0 && col >= 0 && col < kHeaderCount;
    }

    qint64 colCount_ = 8;
    qint64 rowCount_ = 2;
    CellStore cells_;
    bool headers_ = false;
};

// How a cell's bytes are shown: as UTF-8 when they are valid UTF-8, else as Windows-1252.
QString DecodeCellText(std::string_view bytes);
