// Decodes a WebP file through libwebp, reduced as it decodes.
#pragma once

#include "picture/helper/RowSink.h"

namespace picture::helper {

// Decodes the WebP file at fd (left open) into sink, in Layout::Bgra: a still picture scaled by
// libwebp's own area-averaging scaler on the way to no more than twice the largest size the sink
// plans, so that a lossy one's memory does not grow with the picture (libwebp holds a lossless one
// whole); the first frame of an animation whole. Throws DecodeError: NotValid for a file libwebp
// refuses, TooLarge past the pixel caps of PictureCaps.h (the cap of whole pictures for lossless
// and animated ones), before any pixel is decoded.
void DecodeWebp(int fd, RowSink& sink);

} // namespace picture::helper
