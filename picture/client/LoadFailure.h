// Why a picture did not load, and the one place that words it for the player.
#pragma once

#include "HelperReply.h"
#include "HelperRequest.h"

#include <string>

#include <variant>

namespace picture::client {

// No decoder takes the extension; suffix as the player typed it.
struct UnknownExtension {
    std::string suffix;
};

// The file could not be opened; error is errno.
struct CannotOpen {
    std::string path;
    int error = 0;
};

// The helper's answer, or its loss: ended by its limits, crashed or answered with something that
// is not a reply, which is a picture too large or too slow for the room a load is given.
struct NotLoaded {
    protocol::PictureKind kind = protocol::PictureKind::Jpeg;
    protocol::Failure failure = protocol::Failure::TooLarge;
    int jpegCode = 0; // with Failure::Jpeg
};

using LoadFailure = std::variant<UnknownExtension, CannotOpen, NotLoaded>;

// The error box's text for it.
std::string FailureText(const LoadFailure& failure);

} // namespace picture::client
