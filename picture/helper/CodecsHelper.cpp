// The codecs helper program: HEIF, AVIF and JPEG XL, decoded whole by their own libraries.
#include "picture/helper/CodecsHelper.h"

#include "picture/helper/Codecs.h"
#include "picture/helper/OutOfMemory.h"
#include "picture/helper/Reply.h"

namespace picture::helper {

int RunCodecsHelper(int argc, char** argv, LockDownFn lockDown) {
    if (!StartConfined()) {
        return kNotConfined;
    }
    AnswerTooLargeWhenOutOfMemory();
    Request request;
    if (!ReadRequest(argc, argv, request)) {
        return 2;
    }
    // Everything the decoders load is loaded now, before the helper gives up its rights; they
    // start no thread and read nothing but the picture.
    PrepareCodecs(request);
    if (const auto probed = lockDown({})) {
        return *probed;
    }
    return WriteReply(DecodeWithCodecs(request)) ? 0 : 1;
}

} // namespace picture::helper
