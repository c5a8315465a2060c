// The statistics table as the grid shows it: each cell's bytes decoded for the screen.
#include "ScoreCells.h"

#include "CellText.h"

QString ScoreCells::Cell(qint64 col, qint64 row) const {
    return DecodeCellText(table_.CellText(col, row));
}
