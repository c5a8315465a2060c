// The lock-down of the probe helpers: the helper's own, which the test may skip, then the attempt
// the test's picture asks for.
#include "tests/sandbox/ProbeLockDown.h"

#include "tests/sandbox/Probe.h"

#include <unistd.h>

namespace picture::helper {

std::optional<int> ProbeLockDown(const Needs& needs) {
    if (!SkipLockDown() && !LockDown(needs)) {
        return kNotConfined;
    }
    if (const int status = RunProbe(STDIN_FILENO); status >= 0) {
        return status;
    }
    return std::nullopt;
}

} // namespace picture::helper
