// Programs that are never installed use the helper of the build tree they were built in.
#include "HelperPath.h"

namespace picture::client {

QString BuildTreeHelperPath() {
    return QStringLiteral(TESSAROLL_HELPER_BUILD_PATH);
}

} // namespace picture::client
