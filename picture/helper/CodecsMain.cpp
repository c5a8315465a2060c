// tessaroll-picture-helper-codecs: the picture helper for HEIF, AVIF and JPEG XL, decoded whole by
// their own libraries, without Qt. tessaroll-picture-helper becomes this program with the same
// command line; see main.cpp there for what a helper is for.

#include "picture/helper/Codecs.h"
#include "picture/helper/OutOfMemory.h"
#include "picture/helper/Reply.h"
#include "picture/helper/Start.h"

int main(int argc, char** argv) {
    if (!picture::helper::StartConfined()) {
        return picture::helper::kNotConfined;
    }
    picture::helper::AnswerTooLargeWhenOutOfMemory();
    picture::helper::Request request;
    if (!picture::helper::ReadRequest(argc, argv, request)) {
        return 2;
    }
    // Everything the decoders load is loaded now, before the helper gives up its rights; they
    // start no thread and read nothing but the picture.
    picture::helper::PrepareCodecs(request);
    if (const auto probed = picture::helper::LockDownForDecoding({})) {
        return *probed;
    }
    return picture::helper::WriteReply(picture::helper::DecodeWithCodecs(request)) ? 0 : 1;
}
