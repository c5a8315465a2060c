// The start both helper programs make: the request read, then the lock-down (or, in the test
// build, the lock-down and the attempt the test's picture asks for).
#pragma once

#include "Request.h"
#include "Sandbox.h"
#ifdef TESSAROLL_HELPER_PROBES
#include "Probe.h"
#endif

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace picture::helper {

// The exit status of a helper that ends without decoding because it could not be confined.
constexpr int kNotConfined = 1;

// False, after printing the usage on standard error, when the command line is no request.
inline bool ReadRequest(int argc, char** argv, Request& request) {
    if (ParseRequest(argc, argv, request)) {
        return true;
    }
    std::fprintf(stderr, "usage: %s KIND FORMAT fill|fit WIDTH HEIGHT [WIDTH HEIGHT...] <FILE\n",
                 argc > 0 ? argv[0] : "tessaroll-picture-helper");
    return false;
}

// Locks the helper down for decoders with needs. The exit status to end with instead of
// decoding, if any: the lock-down failed, or (test build) the picture asked for an attempt.
inline std::optional<int> LockDownForDecoding(const Needs& needs) {
#ifdef TESSAROLL_HELPER_PROBES
    if (!SkipLockDown() && !LockDown(needs)) {
        return kNotConfined;
    }
    if (const int status = RunProbe(STDIN_FILENO); status >= 0) {
        return status;
    }
#else
    if (!LockDown(needs)) {
        return kNotConfined;
    }
#endif
    return std::nullopt;
}

} // namespace picture::helper
