// Streams a TIFF file through libtiff, a strip, a row of tiles or a row at a time.
#pragma once

#include "picture/helper/RowSink.h"

namespace picture::helper {

// Decodes the first picture of the TIFF file at fd (left open) into sink, in Layout::Bgra, rows as
// stored. Throws DecodeError: NotValid for a file libtiff stops on, TooLarge past the pixel caps
// of PictureCaps.h, before any pixel is decoded.
void DecodeTiff(int fd, RowSink& sink);

} // namespace picture::helper
