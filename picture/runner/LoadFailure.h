// Why a picture did not load, and the one place that words it for the player.
#pragma once

#include "picture/protocol/HelperReply.h"
#include "picture/protocol/HelperRequest.h"

#include <string>

#include <variant>

namespace picture::runner {

// No decoder takes the extension; suffix as the player typed it.
struct UnknownExtension {
    std::string suffix;
};

// The file could not be opened; error is errno.
struct CannotOpen {
    std::string path;
    int error = 0;
};

// The helper's answer, or its loss (crashed or answered with something that is not a reply),
// which is worded as a picture that is not valid.
struct NotLoaded {
    protocol::PictureKind kind = protocol::PictureKind::Jpeg;
    protocol::Failure failure = protocol::Failure::NotValid;
    int jpegCode = 0; // with Failure::Jpeg
};

// The load used up its budget: the helper's CPU time or the wall clock. The picture may be
// sound, only too large or too costly for the time a load is given.
struct OutOfTime {};

// The helper program could not be run: missing where it belongs, or not a program that starts.
struct HelperNotStarted {
    std::string path; // where it was looked for
};

using LoadFailure =
    std::variant<UnknownExtension, CannotOpen, NotLoaded, OutOfTime, HelperNotStarted>;

// The error box's text for it.
std::string FailureText(const LoadFailure& failure);

} // namespace picture::runner
