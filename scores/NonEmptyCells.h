// The non-empty cells of a statistics table, for score-dump and for the checks of the reader.
#pragma once

#include "scores/ScoreTable.h"

#include <QtGlobal>

#include <functional>
#include <string_view>

using CellVisitor = std::function<void(qint64 col, qint64 row, std::string_view text)>;

// Every non-empty cell inside the counts, the header texts among them, column by column, each
// column top to bottom. Takes time in proportion to the cells held, never to the counts.
void ForEachNonEmptyCell(const ScoreTable& table, const CellVisitor& visit);
