// Streams a JPEG file through libjpeg row by row, turning fatal decoder errors into "JPEG error
// #%d".
#pragma once

#include "Limits.h"
#include "RowSink.h"

#include <cstdint>
#include <cstdio>

namespace picture::helper {

// The work of a progressive file grows with its scans times its pixels, at about 1.8 ns a pixel
// and scan on a 2020s desktop core. 800 million pixel scans (24 scans over the 32 Mi pixels such a
// file may have, where libjpeg's colour progression makes ten) take about 1.4 s, within the
// helper's CPU limit of 2 s with room for a slower machine; a progressive file past it is refused
// when its scans pass the budget, whatever the machine's load, and a refinement scan repeated a
// thousand times is refused early. Baseline files make one pass whatever their size.
constexpr long long kScanPixelBudget = 8 * kMaxStreamedPixels;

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
