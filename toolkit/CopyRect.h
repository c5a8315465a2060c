// The rectangle copy: nearest-neighbour scaling, no smoothing, no blending.
#pragma once

#include <QImage>
#include <QRect>

namespace tk {

// Copies src's srcRect onto dst's dstRect, scaled to its size by repeating or dropping rows
// and columns. Each destination pixel takes the source pixel under its centre, which makes
// 80x60 -> 96x72 -> 80x60 return the original exactly. Both images must share one 32-bit
// format; parts of either rectangle outside its image are left alone. src and dst may be the
// same image when the rectangles do not overlap or are equal.
void CopyRect(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect);

} // namespace tk
