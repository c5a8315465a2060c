// The statistics table: its counts and its cells, held as the score file's own lines.
#include "ScoreTable.h"

#include "Exception.h"

#include <algorithm>
#include <string>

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
    std::string scratch;
    const std::string_view text = CellText(col, row, scratch);
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string_view ScoreTable::CellText(qint64 col, qint64 row, std::string& scratch) const {
    if (const auto it = overlay_.find({col, row}); it != overlay_.end()) {
        return std::string_view(it->second.constData(), std::size_t(it->second.size()));
    }
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) {
        return {};
    }
    const quint64 line = quint64(col) * quint64(rowCount_) + quint64(row);
    if (line >= lines_.LineCount()) {
        return {};
    }
    return lines_.Line(static_cast<std::size_t>(line), scratch);
}

void ScoreTable::ForEachNonEmptyCell(const CellVisitor& visit) const {
    auto inside = [this](const std::pair<qint64, qint64>& at) {
        return at.first >= 0 && at.second >= 0 && at.first < colCount_ && at.second < rowCount_;
    };
    auto overlay = overlay_.begin();
    auto emitOverlayBefore = [&](const std::pair<qint64, qint64>& limit) {
        for (; overlay != overlay_.end() && overlay->first < limit; ++overlay) {
            if (inside(overlay->first) && !overlay->second.isEmpty()) {
                visit(overlay->first.first, overlay->first.second,
                      std::string_view(overlay->second.constData(), overlay->second.size()));
            }
        }
    };

    const quint64 cells = quint64(colCount_) * quint64(rowCount_);
    const std::size_t lines =
        static_cast<std::size_t>(std::min<quint64>(cells, lines_.LineCount()));
    std::string scratch;
    qint64 col = 0;
    qint64 row = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::pair<qint64, qint64> at{col, row};
        emitOverlayBefore(at);
        if (overlay != overlay_.end() && overlay->first == at) {
            emitOverlayBefore({col, row + 1});
        } else {
            const std::string_view text = lines_.Line(i, scratch);
            if (!text.empty()) {
                visit(col, row, text);
            }
        }
        if (++row == rowCount_) {
            row = 0;
            ++col;
        }
    }
    emitOverlayBefore({colCount_, 0});
}
