// The pictures the helper decodes row by row itself, without Qt.
#include "picture/helper/Streamed.h"

#include "picture/helper/ColourSink.h"
#include "picture/helper/DecodeError.h"
#include "picture/helper/JpegReader.h"
#include "picture/helper/PngReader.h"
#include "picture/helper/ReducingSink.h"
#include "picture/protocol/PictureCaps.h"
#include "picture/protocol/PictureKinds.h"

#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace picture::helper {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// JpegError ends here as a DecodeError that keeps its code, since DecodeRows catches only
// DecodeError and std::bad_alloc.
void DecodeJpegFrom(int fd, RowSink& sink) {
    // A stream of its own, so that closing it leaves the caller's descriptor open.
    const int own = ::dup(fd);
    // The duplicate shares its file offset with fd, so reading starts where fd stands and moves it
    // too.
    const std::unique_ptr<std::FILE, FileCloser> file(own < 0 ? nullptr : ::fdopen(own, "rb"));
    if (!file) {
        // Only a successful fdopen hands the descriptor over to the stream; after a failed one it
        // must be closed here.
        if (own >= 0) {
            ::close(own);
        }
        throw DecodeError{protocol::Failure::CannotRead};
    }
    try {
        DecodeJpeg(file.get(), sink);
    } catch (const JpegError& e) {
        throw DecodeError{protocol::Failure::Jpeg, e.code};
    }
}

// The decoders linked into the small helper.
Decoder DecoderFor(const Request& request) {
    switch (protocol::RowOf(request.kind).decoder) {
    case protocol::Decoder::LibJpeg:
        return DecodeJpegFrom;
    case protocol::Decoder::LibPng:
        return DecodePng;
    default:
        // IsStreamed takes the null to mean that no decoder is linked in.
        return nullptr;
    }
}

} // namespace

// Must hold before DecodeStreamed is called, which passes DecoderFor's answer on without testing
// it for null.
bool IsStreamed(const Request& request) {
    return protocol::RowOf(request.kind).program == protocol::Program::Plain &&
           DecoderFor(request) != nullptr;
}

bool IsPictureFile(int fd) {
    struct stat st = {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_size <= protocol::kMaxPictureFileBytes;
}

Result DecodeStreamed(const Request& request) {
    if (!IsPictureFile(request.fd)) {
        return Failed(protocol::Failure::CannotRead);
    }
    return DecodeRows(request, DecoderFor(request));
}

Result DecodeRows(const Request& request, Decoder decoder) {
    // Rows pass from the decoder through sink into reducer, which is declared first so that it
    // outlives the sink referring to it.
    ReducingSink reducer(request);
    ColourSink sink(reducer);
    try {
        decoder(request.fd, sink);
    } catch (const DecodeError& e) {
        return Failed(e.failure, e.jpegCode);
    } catch (const std::bad_alloc&) {
        return Failed(protocol::Failure::TooLarge);
    }
    Result result = reducer.Take();
    // Runs on the finished renderings, after the reduction, and only when the decoder returned
    // without throwing.
    sink.ToSrgb(result);
    return result;
}

} // namespace picture::helper
