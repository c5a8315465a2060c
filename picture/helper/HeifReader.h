// Decodes a HEIF file (HEIC, the phone cameras' photos) through libheif, whole.
#pragma once

#include "picture/helper/RowSink.h"

namespace picture::helper {

// Initialises libheif, which loads its plugins (from Debian 13 on, from a folder), and registers
// our own HEVC decoder. Runs before the lock-down; later calls do nothing.
void PrepareHeif();

// Decodes the primary image of the HEIF file at fd (left open) into sink, upright (libheif applies
// the file's rotation, mirroring and cropping), in Layout::Rgb or, with an alpha channel,
// Layout::Bgra, and presents its ICC profile. HEVC images only, on the calling thread. Throws
// DecodeError: NotValid for a file libheif refuses, TooLarge past protocol::kMaxWholePixels from
// the header, before any pixel is decoded; std::bad_alloc when memory runs out.
void DecodeHeif(int fd, RowSink& sink);

} // namespace picture::helper
