// The codecs helper program: HEIF, AVIF and JPEG XL, decoded whole by their own libraries.
#pragma once

#include "picture/helper/Start.h"

namespace picture::helper {

// The whole program; the exit status.
int RunCodecsHelper(int argc, char** argv, LockDownFn lockDown);

} // namespace picture::helper
