// Why a picture did not load, and the one place that words it for the player.
#include "picture/runner/LoadFailure.h"

#include "picture/protocol/PictureKinds.h"

#include <cstring>

namespace picture::runner {

namespace {

using protocol::Failure;
using protocol::Wording;

std::string Text(const UnknownExtension& f) {
    return "Unknown picture file extension (." + f.suffix + ")";
}

std::string Text(const CannotOpen& f) {
    return "Cannot open file \"" + f.path + "\". " + std::strerror(f.error);
}

// A JPEG always fails with one of libjpeg's messages: the helper's own when libjpeg stopped, else
// the one that says the same.
int JpegCode(const NotLoaded& f) {
    switch (f.failure) {
    case Failure::Jpeg:
        return f.jpegCode;
    case Failure::CannotRead:
        return protocol::kJpegFileRead;
    case Failure::NotValid:
    case Failure::TooLarge:
        break;
    }
    return protocol::kJpegOutOfMemory;
}

std::string Text(const OutOfTime&) {
    return "The picture is too large or took too long to load";
}

std::string Text(const NotLoaded& f) {
    // Refused at a pixel cap or out of memory: the picture may be sound, only too large.
    if (f.failure == Failure::TooLarge) {
        return Text(OutOfTime{});
    }
    switch (protocol::RowOf(f.kind).failure) {
    case Wording::Jpeg:
        return "JPEG error #" + std::to_string(JpegCode(f));
    case Wording::Icon:
        return "Icon image is not valid";
    case Wording::Metafile:
        return "Metafile is not valid";
    case Wording::Bitmap:
        break;
    }
    return "Bitmap image is not valid";
}

std::string Text(const HelperNotStarted& f) {
    return "The picture helper \"" + f.path + "\" could not be started";
}

} // namespace

std::string FailureText(const LoadFailure& failure) {
    return std::visit([](const auto& f) { return Text(f); }, failure);
}

} // namespace picture::runner
