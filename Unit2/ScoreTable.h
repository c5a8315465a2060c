// The statistics table: its counts and its cells, the file's non-empty cell lines as read.
#pragma once

#include "CellStore.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <map>
#include <string_view>
#include <utility>

class ScoreTable {
  public:
    static constexpr qint64 kMaxColCount = 134217725;

    qint64 ColCount() const { return colCount_; }
    qint64 RowCount() const { return rowCount_; }
    // A count below 1 is taken as 1. Too many columns throws and keeps the count as it was.
    void SetColCount(qint64 count);
    void SetRowCount(qint64 count);

    // The cells as read: place k is column k / RowCount(), row k % RowCount(). Places the store
    // does not hold are empty.
    void SetCells(CellStore cells) { cells_ = std::move(cells); }
    const CellStore& Cells() const { return cells_; }

    // A text set here replaces the line at that place; it may lie outside the counts.
    void SetCell(qint64 col, qint64 row, QByteArray text);
    QByteArray Cell(qint64 col, qint64 row) const;
    // The same without a copy; valid until the table changes.
    std::string_view CellText(qint64 col, qint64 row) const;

    // Every non-empty cell inside the counts, column by column, each column top to bottom.
    // Takes time in proportion to the cells held, never to the counts.
    using CellVisitor = std::function<void(qint64 col, qint64 row, std::string_view text)>;
    void ForEachNonEmptyCell(const CellVisitor& visit) const;

  private:
    qint64 colCount_ = 8;
    qint64 rowCount_ = 2;
    CellStore cells_;
    // Keyed (column, row): ordered column by column like the lines.
    std::map<std::pair<qint64, qint64>, QByteArray> overlay_;
};
