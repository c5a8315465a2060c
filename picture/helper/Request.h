// One load as the helper sees it: what was asked, and what it answers.
#pragma once

#include "picture/helper/Raster.h"
#include "picture/protocol/HelperReply.h"
#include "picture/protocol/HelperRequest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace picture::helper {

struct Request {
    protocol::PictureKind kind = protocol::PictureKind::Jpeg;
    std::string format; // the name of Qt's reader, for the kinds Qt reads
    int fd = -1;        // the picture file, read from its start; left open
    // false: one rendering per size, stretched to it; true: one rendering fitted inside sizes[0]
    // keeping proportions, never enlarged (a preview).
    bool fit = false;
    std::vector<Size> sizes;
};

struct Result {
    bool loaded = false;
    protocol::Failure failure = protocol::Failure::NotValid; // when not loaded
    int jpegCode = 0;                                        // with Failure::Jpeg
    Size own;
    bool drawnAtOwnSize = false;
    std::vector<Raster> renderings; // one per target
};

inline Result Failed(protocol::Failure failure, int jpegCode = 0) {
    Result result;
    result.failure = failure;
    result.jpegCode = jpegCode;
    return result;
}

// The renderings a picture of size own gets: the sizes asked for, or the one fitted size.
inline std::vector<Size> Targets(const Request& request, Size own) {
    if (request.fit) {
        return {protocol::FitInside(own, request.sizes.front())};
    }
    return request.sizes;
}

inline Size Largest(const std::vector<Size>& sizes) {
    Size box{1, 1};
    for (const Size& s : sizes) {
        box = {std::max(box.width, s.width), std::max(box.height, s.height)};
    }
    return box;
}

// Parses the command line of HelperRequest.h; false when it is not one.
bool ParseRequest(int argc, const char* const* argv, Request& request);

} // namespace picture::helper
