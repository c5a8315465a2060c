// What a loader is asked for: the sizes to render at, chosen once the picture's own size is known.
#pragma once

#include <QSize>

#include <functional>
#include <vector>

namespace tk::detail {

struct LoadRequest {
    std::function<std::vector<QSize>(QSize own)> choose;
    // Raster metafiles are drawn before their size is known: at most this size...
    QSize rasterBox;
    // ...either filling it (false) or fitted inside it keeping proportions (true).
    bool fitRaster = false;
    // Lets libjpeg decode at 1/2, 1/4 or 1/8 when that still covers every target (previews).
    bool reducedDecode = false;
};

// The largest size that fits inside box with the proportions of own, at least 1 x 1.
QSize FitInside(QSize own, QSize box);

} // namespace tk::detail
