// The Qt helper program: vector pictures, bitmaps, icons and Qt's other readers.
#pragma once

#include "picture/helper/Start.h"

namespace picture::helper {

// The whole program; the exit status.
int RunQtHelper(int argc, char** argv, LockDownFn lockDown);

} // namespace picture::helper
