// The statistics table as the grid shows it: each cell's bytes decoded for the screen.
#pragma once

#include "GridCellSource.h"
#include "ScoreTable.h"

// The whole cell is decoded, so all its bytes decide how it is shown; the grid lays out only
// the part that fits.
class ScoreCells : public tk::GridCellSource {
  public:
    explicit ScoreCells(const ScoreTable& table) : table_(table) {}
    QString Cell(qint64 col, qint64 row) const override {
        return DecodeCellText(table_.CellText(col, row));
    }

  private:
    const ScoreTable& table_;
};
