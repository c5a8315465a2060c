// Decodes an AVIF file through libavif, whole.
#pragma once

#include "picture/helper/RowSink.h"

namespace picture::helper {

// Decodes the AVIF file at fd (left open) into sink, on the calling thread (dav1d with one thread,
// which starts none), cropped, turned and mirrored upright as its clap, irot and imir properties
// say (libavif only reports them), in Layout::Rgb or, with an alpha plane, Layout::Bgra, and
// presents its ICC profile. The first image of a sequence. Throws DecodeError: NotValid for a file
// libavif refuses, TooLarge past protocol::kMaxWholePixels from the header, before any pixel is
// decoded; std::bad_alloc when memory runs out.
void DecodeAvif(int fd, RowSink& sink);

} // namespace picture::helper
