// The installed game looks for its helper only within its install prefix.
#include "HelperPath.h"

namespace picture::client {

QString BuildTreeHelperPath() {
    return QString();
}

} // namespace picture::client
