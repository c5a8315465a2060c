// Programs that are never installed use the helper of the build tree they were built in.
#include "picture/client/HelperPath.h"

namespace picture::client {

std::string BuildTreeHelperPath() {
    return TESSAROLL_HELPER_BUILD_PATH;
}

} // namespace picture::client
