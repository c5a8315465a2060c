// How a decoder says it stopped.
#pragma once

#include "picture/protocol/HelperReply.h"

namespace picture::helper {

// Thrown by the decoders; the reply carries the failure (and libjpeg's number for a JPEG).
struct DecodeError {
    protocol::Failure failure = protocol::Failure::NotValid;
    int jpegCode = 0;
};

} // namespace picture::helper
