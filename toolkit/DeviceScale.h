// Logical pixels (the layout's 96-dpi units) to the device pixels of a denser screen.
#pragma once

#include <QRect>
#include <QSize>

namespace tk {

// The device size of a picture surface laid out at logical size on a screen of this ratio.
QSize DeviceSize(QSize logical, qreal ratio);

// A logical rectangle in device pixels. Each edge is scaled and rounded on its own, so
// rectangles that tile a surface still tile it, and equal rectangles on a grid whose
// steps scale to whole pixels stay equal (80 x 60 cells at 1.25, 1.5, 1.75, 2 ...).
QRect DeviceRect(const QRect& logical, qreal ratio);

} // namespace tk
