// Decodes a JPEG XL file through libjxl, whole.
#pragma once

#include "picture/helper/RowSink.h"

namespace picture::helper {

// Decodes the JPEG XL file at fd (left open) into sink, on the calling thread (no parallel runner),
// turned upright by libjxl as its orientation says, in Layout::Rgb or, with alpha, Layout::Bgra,
// and presents the ICC profile of the decoded pixels. The first frame of an animation. Throws
// DecodeError: NotValid for a file libjxl refuses or that ends early, TooLarge past
// protocol::kMaxWholePixels from the header, before any pixel is decoded; std::bad_alloc when
// memory runs out.
void DecodeJxl(int fd, RowSink& sink);

} // namespace picture::helper
