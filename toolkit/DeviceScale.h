// Logical pixels (the layout's 96-dpi units) to the device pixels of a denser screen.
#pragma once

#include <QRect>
#include <QSize>

namespace tk {

// Device pixels per logical pixel, along each axis. A screen's ratio is the same along both;
// a grid surface's may differ a little (GridScale).
struct DeviceScale {
    DeviceScale(qreal ratio) : x(ratio), y(ratio) {} // NOLINT: a ratio is a scale
    DeviceScale(qreal x, qreal y) : x(x), y(y) {}
    qreal x;
    qreal y;
};

// The device size of a picture surface laid out at logical size at this scale.
QSize DeviceSize(QSize logical, DeviceScale scale);

// A logical rectangle in device pixels. Each edge is scaled and rounded on its own, so
// rectangles that tile a surface still tile it.
QRect DeviceRect(const QRect& logical, DeviceScale scale);

// The scale, nearest to the screen's ratio, at which a surface of logical size cut into
// columns x rows equal cells has cells of one whole number of device pixels: each cell side is
// rounded to the nearest device pixel. Rectangle copies between such cells are exact copies at
// any ratio; the surface is then at most half a device pixel per cell off the screen's size,
// which the final painting to the screen takes up.
DeviceScale GridScale(QSize logical, int columns, int rows, qreal ratio);

} // namespace tk
