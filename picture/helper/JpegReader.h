// Streams a JPEG file through libjpeg row by row, turning fatal decoder errors into "JPEG error
// #%d".
#pragma once

#include "picture/helper/RowSink.h"
#include "picture/protocol/PictureCaps.h"

#include <cstdint>
#include <cstdio>

namespace picture::helper {

// A fatal libjpeg error, with its message number.
struct JpegError {
    int code;
};

// Decodes the whole file (24-bit colour, smooth upsampling). Throws JpegError with libjpeg's
// message number on a fatal error; warnings, such as data cut short, are ignored. A picture past
// our own pixel caps (PictureCaps.h) throws DecodeError TooLarge from its header: libjpeg's "image
// too big" stays for what libjpeg itself refuses.
// The decoder picks libjpeg's smallest scale (M/8) whose output covers twice the size the sink
// plans in both directions: averaging at least 2 x 2 decoded pixels into each shown one keeps the
// result within 40 dB of a full decode, which covering it only once does not (31 dB on some
// photos).
void DecodeJpeg(std::FILE* file, RowSink& sink);

} // namespace picture::helper
