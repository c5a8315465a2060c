// The small helper program: JPEG and PNG decoded here without Qt, every other kind handed on to
// the helper program beside it that decodes it.
#pragma once

#include "picture/helper/Start.h"

namespace picture::helper {

// The whole program: qtHelper and codecsHelper are the names of the programs beside it that it
// becomes for the kinds it does not decode itself. The exit status.
int RunSmallHelper(int argc, char** argv, const char* qtHelper, const char* codecsHelper,
                   LockDownFn lockDown);

} // namespace picture::helper
