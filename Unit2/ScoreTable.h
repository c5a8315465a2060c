// The statistics table: its counts and its cells, held as the score file's own lines.
#pragma once

#include "LineStore.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <map>
#include <string>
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

    // The cells, column by column and within a column row by row, are the store's lines in
    // order; positions after its last line are empty.
    void SetLines(LineStore lines) { lines_ = std::move(lines); }
    const LineStore& Lines() const { return lines_; }

    // A text set here replaces the line at that place; it may lie outside the counts.
    void SetCell(qint64 col, qint64 row, QByteArray text);
    QByteArray Cell(qint64 col, qint64 row) const;
    // The same without a copy where it can; valid until scratch or the table changes.
    std::string_view CellText(qint64 col, qint64 row, std::string& scratch) const;

    // Every non-empty cell inside the counts, column by column, each column top to bottom.
    // Takes time in proportion to the lines held, never to the counts.
    using CellVisitor = std::function<void(qint64 col, qint64 row, std::string_view text)>;
    void ForEachNonEmptyCell(const CellVisitor& visit) const;

  private:
    qint64 colCount_ = 8;
    qint64 rowCount_ = 2;
    LineStore lines_;
    // Keyed (column, row): ordered column by column like the lines.
    std::map<std::pair<qint64, qint64>, QByteArray> overlay_;
};
