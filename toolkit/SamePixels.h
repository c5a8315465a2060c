// Whether two rectangles of one picture hold exactly the same pixels.
#pragma once

#include <QImage>
#include <QRect>

namespace tk {

// True when a and b are the same size, lie wholly inside image and match pixel for pixel.
// A rectangle reaching outside the image, or an image that is not 32 bits a pixel, is never
// the same as anything: the answer decides a win, so doubt says no.
bool SamePixels(const QImage& image, const QRect& a, const QRect& b);

} // namespace tk
