// Logical pixels (the layout's 96-dpi units) to the device pixels of a denser screen.
#include "DeviceScale.h"

#include <cmath>

namespace tk {

namespace {

int Scaled(int v, qreal ratio) {
    return static_cast<int>(std::lround(v * ratio));
}

} // namespace

QSize DeviceSize(QSize logical, qreal ratio) {
    return QSize(Scaled(logical.width(), ratio), Scaled(logical.height(), ratio));
}

QRect DeviceRect(const QRect& logical, qreal ratio) {
    const int left = Scaled(logical.left(), ratio);
    const int top = Scaled(logical.top(), ratio);
    const int right = Scaled(logical.left() + logical.width(), ratio);
    const int bottom = Scaled(logical.top() + logical.height(), ratio);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace tk
