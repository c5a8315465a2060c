// Streams a PNG file through libpng row by row.
#pragma once

#include "picture/helper/RowSink.h"

namespace picture::helper {

// Decodes the picture of the PNG file at fd (left open) into sink, in Layout::Bgra. Chunks that do
// not hold pixels (text, profiles, private chunks) are skipped unread, however large they
// inflate. Throws DecodeError: NotValid for a file libpng stops on, TooLarge past the pixel caps
// of PictureCaps.h, before any pixel is decoded.
void DecodePng(int fd, RowSink& sink);

} // namespace picture::helper
