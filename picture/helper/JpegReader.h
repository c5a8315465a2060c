// Streams a JPEG file through libjpeg row by row, turning fatal decoder errors into "JPEG error
// #%d".
#pragma once

#include "Limits.h"
#include "RowSink.h"

#include <cstdint>
#include <cstdio>

namespace picture::helper {

// The work of a progressive file grows with its scans times its pixels. Encoders write about ten
// scans (libjpeg's progression for colour has 10, optimised progressions rarely more than 20), so
// 25 full scans of the largest picture we accept is more than any photo needs, and at about 80 ms
// per scan of 100 megapixels still ends within seconds. A refinement scan repeated a thousand
// times is refused early.
constexpr long long kScanPixelBudget = 25 * kMaxStreamedPixels;

// A fatal libjpeg error, with its message number.
struct JpegError {
    int code;
};

// Decodes the whole file (24-bit colour, smooth upsampling). Throws JpegError with libjpeg's
// message number on a fatal error; warnings, such as data cut short, are ignored.
// The decoder picks libjpeg's smallest scale (M/8) whose output covers twice the size the sink
// plans in both directions: averaging at least 2 x 2 decoded pixels into each shown one keeps the
// result within 40 dB of a full decode, which covering it only once does not (31 dB on some
// photos).
void DecodeJpeg(std::FILE* file, RowSink& sink);

} // namespace picture::helper
