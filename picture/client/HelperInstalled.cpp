// The installed game looks for its helper only within its install prefix.
#include "picture/client/HelperPath.h"

namespace picture::client {

std::string BuildTreeHelperPath() {
    return {};
}

} // namespace picture::client
