// The start both helper programs make: the request read, then the lock-down (or, in the test
// build, the lock-down and the probe the test asked for).
#pragma once

#include "Request.h"
#include "Sandbox.h"
#ifdef TESSAROLL_HELPER_PROBES
#include "Probe.h"
#endif

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace picture::helper {

// False, after printing the usage on standard error, when the command line is no request.
inline bool ReadRequest(int argc, char** argv, Request& request) {
    if (ParseRequest(argc, argv, request)) {
        return true;
    }
    std::fprintf(stderr, "usage: %s KIND FORMAT fill|fit WIDTH HEIGHT [WIDTH HEIGHT...] <FILE\n",
                 argc > 0 ? argv[0] : "tessaroll-picture-helper");
    return false;
}

// Locks the helper down to reading the readable paths. In the test build, the exit status of the
// probe the test asked for, if any: the helper then ends without decoding.
inline std::optional<int> LockDownForDecoding(const std::vector<std::string>& readable) {
#ifdef TESSAROLL_HELPER_PROBES
    if (!SkipLockDown()) {
        LockDown(readable);
    }
    if (const int status = RunProbe(); status >= 0) {
        return status;
    }
#else
    LockDown(readable);
#endif
    return std::nullopt;
}

} // namespace picture::helper
