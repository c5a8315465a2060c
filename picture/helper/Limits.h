// How large a picture the helper decodes, decided from its header before any decoding.
#pragma once

namespace picture::helper {

// Pictures decoded row by row (JPEG, PNG, TIFF, WebP) straight into the area reducer: their
// memory does not grow with the picture, only their time does, and 100 megapixels (a panorama)
// decode within the helper's CPU limit.
constexpr long long kMaxStreamedPixels = 100LL * 1000 * 1000;

// Pictures that a decoder can only hand over whole (Qt's readers, interlaced PNG, lossless or
// animated WebP) or holds whole meanwhile (a progressive JPEG's coefficients):
// 32 Mi pixels are 128 MiB of 32-bit pixels, held once beside the decoder's own copy.
constexpr long long kMaxWholePixels = 32LL * 1024 * 1024;

// Picture files larger than this are refused before reading: no picture within the pixel limits
// needs more, and a sparse file must not be read to its end.
constexpr long long kMaxPictureFileBytes = 256LL * 1024 * 1024;

} // namespace picture::helper
