// The limits a picture helper runs under, set in the child between fork and exec.
#include "HelperLaunch.h"

#include <unistd.h>

namespace picture::client {

void SetUpHelperChild(int picture, rlim_t cpuSeconds) {
    ::dup2(picture, STDIN_FILENO);
    const rlimit as{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &as);
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

} // namespace picture::client
