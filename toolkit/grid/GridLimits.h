// How large a string grid may be, for the grid and for the tables that fill one.
#pragma once

#include "toolkit/Exception.h"

#include <QString>
#include <QtGlobal>

namespace tk {

// The classic grid keeps 16 bytes a column in one block below 2 GiB; past this count it refuses.
constexpr qint64 kMaxGridColCount = 134217725;
constexpr qint64 kMaxGridRowCount = 2147483647;

// Throws "Grid too large for operation" for a column count past the grid's limit.
inline void CheckGridColCount(qint64 count) {
    if (count > kMaxGridColCount) {
        throw Exception(QStringLiteral("Grid too large for operation"));
    }
}

} // namespace tk
