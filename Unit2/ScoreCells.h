// The statistics table as the grid shows it: each cell's bytes decoded for the screen.
#pragma once

#include "GridCellSource.h"
#include "ScoreTable.h"

#include <map>
#include <utility>

class ScoreCells : public tk::GridCellSource {
  public:
    explicit ScoreCells(const ScoreTable& table) : table_(table) {}
    QString Cell(qint64 col, qint64 row) const override;

    // To be called when the table has changed.
    void Forget() { utf8_.clear(); }

    // A cell shows at most this many of its leading bytes: far more than any column can show,
    // and a line of megabytes cannot stall painting.
    static constexpr std::size_t kShownBytes = 8192;

  private:
    const ScoreTable& table_;
    // Whether each longer cell seen so far is UTF-8, judged on all its bytes once.
    mutable std::map<std::pair<qint64, qint64>, bool> utf8_;
};
