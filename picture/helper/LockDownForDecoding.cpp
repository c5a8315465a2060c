// The lock-down the helper programs make before they decode.
#include "picture/helper/Start.h"

namespace picture::helper {

std::optional<int> LockDownForDecoding(const Needs& needs) {
    if (!LockDown(needs)) {
        return kNotConfined;
    }
    return std::nullopt;
}

} // namespace picture::helper
