// Logical pixels (the layout's 96-dpi units) to the device pixels of a denser screen.
#include "toolkit/DeviceScale.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

int Scaled(int v, qreal scale) {
    return static_cast<int>(std::lround(v * scale));
}

// Device pixels per logical pixel at which a logical cell side becomes a whole device side.
qreal WholeCells(int cell, qreal ratio) {
    if (cell <= 0) {
        return ratio;
    }
    return std::max<qreal>(1, std::round(cell * ratio)) / cell;
}

} // namespace

QSize DeviceSize(QSize logical, DeviceScale scale) {
    return QSize(Scaled(logical.width(), scale.x), Scaled(logical.height(), scale.y));
}

QRect DeviceRect(const QRect& logical, DeviceScale scale) {
    const int left = Scaled(logical.left(), scale.x);
    const int top = Scaled(logical.top(), scale.y);
    const int right = Scaled(logical.left() + logical.width(), scale.x);
    const int bottom = Scaled(logical.top() + logical.height(), scale.y);
    return QRect(left, top, right - left, bottom - top);
}

DeviceScale GridScale(QSize logical, int columns, int rows, qreal ratio) {
    // Cells are cut in whole logical pixels, as the board's rectangles are.
    return DeviceScale(WholeCells(logical.width() / columns, ratio),
                       WholeCells(logical.height() / rows, ratio));
}

} // namespace tk
