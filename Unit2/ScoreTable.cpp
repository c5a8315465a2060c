// The statistics table: its counts and its cells, the file's non-empty cell lines as read.
#include "ScoreTable.h"

#include "Exception.h"

#include <algorithm>

// Cell text comes from two layers: an entry in overlay_, keyed by (column, row), hides whatever
// cells_ holds at that place. A lookup tries the overlay first, while the walk over non-empty
// cells merges both layers in column order. Both counts are kept at 1 or more, so the walk can
// divide by rowCount_.
void ScoreTable::SetColCount(qint64 count) {
    if (count > kMaxColCount) {
        throw tk::Exception(QStringLiteral("Grid too large for operation"));
    }
    colCount_ = std::max<qint64>(count, 1);
}

void ScoreTable::SetRowCount(qint64 count) {
    rowCount_ = std::max<qint64>(count, 1);
}

void ScoreTable::SetCell(qint64 col, qint64 row, QByteArray text) {
    overlay_[{col, row}] = std::move(text);
}

QByteArray ScoreTable::Cell(qint64 col, qint64 row) const {
    const std::string_view text = CellText(col, row);
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string_view ScoreTable::CellText(qint64 col, qint64 row) const {
    // An overlay entry wins even when its text is empty or it lies outside the counts.
    if (const auto it = overlay_.find({col, row}); it != overlay_.end()) {
        return std::string_view(it->second.constData(), std::size_t(it->second.size()));
    }
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) {
        return {};
    }
    // Places run down each column: with 3 rows, column 2, row 1 is place 7.
    return cells_.At(quint64(col) * quint64(rowCount_) + quint64(row));
}

void ScoreTable::ForEachNonEmptyCell(const CellVisitor& visit) const {
    auto inside = [this](const std::pair<qint64, qint64>& at) {
        return at.first >= 0 && at.second >= 0 && at.first < colCount_ && at.second < rowCount_;
    };
    auto overlay = overlay_.begin();
    // The shared iterator only moves forward, so no overlay entry is visited twice.
    auto emitOverlayBefore = [&](const std::pair<qint64, qint64>& limit) {
        for (; overlay != overlay_.end() && overlay->first < limit; ++overlay) {
            if (inside(overlay->first) && !overlay->second.isEmpty()) {
                visit(overlay->first.first, overlay->first.second,
                      std::string_view(overlay->second.constData(), overlay->second.size()));
            }
        }
    };

    const quint64 cells = quint64(colCount_) * quint64(rowCount_);
    for (std::size_t i = 0; i < cells_.CellCount(); ++i) {
        const quint64 place = cells_.PlaceOf(i);
        // Stopping here relies on places ascending with i.
        if (place >= cells) {
            break;
        }
        const std::pair<qint64, qint64> at{qint64(place / quint64(rowCount_)),
                                           qint64(place % quint64(rowCount_))};
        emitOverlayBefore(at);
        // The entry stays pending until a later, larger limit; if empty, it suppresses the stored
        // text.
        if (overlay != overlay_.end() && overlay->first == at) {
            continue; // emitted with the overlay
        }
        visit(at.first, at.second, cells_.TextOf(i));
    }
    // This limit sorts after every inside cell, flushing the remaining entries.
    emitOverlayBefore({colCount_, 0});
}
