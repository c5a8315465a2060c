// Parses the helper's command line.
#include "picture/helper/Request.h"

#include <cstdlib>

#include <unistd.h>

namespace picture::helper {

namespace {

// Accepts a whole decimal number from 1 to kMaxSide; "12x" and "" fail, and value is then left
// untouched. A number too big for long comes back as LONG_MAX and fails the upper bound.
bool ParseSide(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > protocol::kMaxSide) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool ParseKind(const char* text, protocol::PictureKind& kind) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    // strtoul accepts a minus sign: "-1" wraps to a huge value that the upper bound rejects.
    if (end == text || *end != '\0' || v < 1 || v > protocol::kLastPictureKind) {
        return false;
    }
    kind = static_cast<protocol::PictureKind>(v);
    return true;
}

} // namespace

bool ParseRequest(int argc, const char* const* argv, Request& request) {
    // Program name, kind, format, mode and width-height pairs make argc even: 6 for one size, 8
    // for two.
    if (argc < 6 || argc % 2 != 0 || !ParseKind(argv[1], request.kind)) {
        return false;
    }
    request.format = argv[2];
    request.fd = STDIN_FILENO;
    const std::string mode = argv[3];
    if (mode != protocol::kFill && mode != protocol::kFit) {
        return false;
    }
    request.fit = mode == protocol::kFit;
    long long pixels = 0;
    for (int i = 4; i + 1 < argc; i += 2) {
        Size size;
        if (!ParseSide(argv[i], size.width) || !ParseSide(argv[i + 1], size.height)) {
            return false;
        }
        request.sizes.push_back(size);
        // Widened before multiplying, so the product cannot overflow int.
        pixels += static_cast<long long>(size.width) * size.height;
    }
    // Targets uses only the first size when fitting, so fit demands exactly one. The pixel limit
    // covers all sizes together.
    return !(request.fit && request.sizes.size() != 1) && pixels <= protocol::kMaxRenderingPixels;
}

} // namespace picture::helper
