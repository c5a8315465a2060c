// A table cell's bytes as a QByteArray, which QCOMPARE prints when a check fails.
#pragma once

#include "scores/ScoreTable.h"

#include <QByteArray>

#include <string_view>

inline QByteArray CellBytes(const ScoreTable& table, qint64 col, qint64 row) {
    const std::string_view text = table.CellText(col, row);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
