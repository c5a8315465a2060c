// The lock-down of the probe helpers: the helper's own, which the test may skip, then the attempt
// the test's picture asks for.
#pragma once

#include "picture/helper/Start.h"

namespace picture::helper {

std::optional<int> ProbeLockDown(const Needs& needs);

} // namespace picture::helper
