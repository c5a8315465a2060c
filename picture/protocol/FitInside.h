// The size a picture is shown at when it must fit inside a box keeping its proportions.
#pragma once

#include <QSize>

#include <algorithm>
#include <cmath>

namespace picture::protocol {

// The largest size that fits inside box with the proportions of own, never enlarged, at least
// 1 x 1.
inline QSize FitInside(QSize own, QSize box) {
    if (own.width() <= box.width() && own.height() <= box.height())
        return own;
    const double scale =
        std::min(double(box.width()) / own.width(), double(box.height()) / own.height());
    return QSize(std::max(1, int(std::lround(own.width() * scale))),
                 std::max(1, int(std::lround(own.height() * scale))));
}

} // namespace picture::protocol
