// Built-in artwork drawn for two screen densities: "name.ext" and "name@2x.ext".
#pragma once

#include <QImage>
#include <QString>

namespace tk {

// "dir/name@2x.ext" for "dir/name.ext".
QString TwoTimesPath(const QString& path);

// The drawing to show on a screen of the given device pixel ratio: above 1, the @2x drawing
// tagged with ratio 2 when there is one, so it is not smoothed up from the 96-dpi pixels;
// otherwise the file itself. A null image when neither can be read.
QImage LoadArtwork(const QString& path, qreal ratio);

} // namespace tk
