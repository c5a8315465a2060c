// The start both helper programs make: the request read, then the lock-down.
#pragma once

#include "picture/helper/Request.h"
#include "picture/helper/Sandbox.h"

#include <cstdio>
#include <optional>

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
// decoding, if any. Linked in from LockDownForDecoding.cpp; the sandbox tests link a version
// that also plays a compromised decoder.
std::optional<int> LockDownForDecoding(const Needs& needs);

} // namespace picture::helper
