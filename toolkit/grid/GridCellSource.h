// Where a string grid gets the text of its cells.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tk {

class GridCellSource {
  public:
    virtual ~GridCellSource() = default;
    // Asked only for cells that are on screen.
    virtual QString Cell(qint64 col, qint64 row) const = 0;
};

} // namespace tk
