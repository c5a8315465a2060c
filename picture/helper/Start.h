// The start every helper program makes: the request read, then the lock-down.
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

// Locks the helper down for decoders with needs: the exit status to end with instead of decoding,
// if any. Each program passes its lock-down in: the helpers LockDownForDecoding, the sandbox
// tests' probe helpers one that also plays a compromised decoder.
using LockDownFn = std::optional<int> (*)(const Needs& needs);
std::optional<int> LockDownForDecoding(const Needs& needs);

} // namespace picture::helper
