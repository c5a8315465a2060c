// The statistics table as the grid shows it: each cell's bytes decoded for the screen.
#pragma once

#include "GridCellSource.h"
#include "ScoreTable.h"

class ScoreCells : public tk::GridCellSource {
  public:
    explicit ScoreCells(const ScoreTable& table) : table_(table) {}
    QString Cell(qint64 col, qint64 row) const override;

    // A cell shows at most this many of its leading bytes: far more than any column can show,
    // and a line of megabytes cannot stall painting.
    static constexpr std::size_t kShownBytes = 8192;

  private:
    const ScoreTable& table_;
};
