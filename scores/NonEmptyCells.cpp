// The non-empty cells of a statistics table, for score-dump and for the checks of the reader.
#include "scores/NonEmptyCells.h"

#include <cstddef>

void ForEachNonEmptyCell(const ScoreTable& table, const CellVisitor& visit) {
    const CellStore& cells = table.Cells();
    const auto rows = static_cast<quint64>(table.RowCount());
    // Header cells come in column order among the file's cells.
    qint64 header = 0;
    const auto headersUpTo = [&](qint64 col) {
        for (; header <= col && header < table.ColCount() && table.IsHeader(header, 0); ++header) {
            visit(header, 0, ScoreTable::kHeaders[header]);
        }
    };
    const quint64 places = static_cast<quint64>(table.ColCount()) * rows;
    for (std::size_t i = 0; i < cells.CellCount() && cells.PlaceOf(i) < places; ++i) {
        const auto col = static_cast<qint64>(cells.PlaceOf(i) / rows);
        const auto row = static_cast<qint64>(cells.PlaceOf(i) % rows);
        headersUpTo(col);
        if (!table.IsHeader(col, row)) {
            visit(col, row, cells.TextOf(i));
        }
    }
    headersUpTo(table.ColCount() - 1);
}
