// The small helper program: JPEG and PNG decoded here without Qt, every other kind handed on.
#include "picture/helper/SmallHelper.h"

#include "picture/helper/ColourProfile.h"
#include "picture/helper/ExecBeside.h"
#include "picture/helper/OutOfMemory.h"
#include "picture/helper/Reply.h"
#include "picture/helper/Streamed.h"
#include "picture/protocol/PictureKinds.h"

namespace picture::helper {

int RunSmallHelper(int argc, char** argv, const char* qtHelper, const char* codecsHelper,
                   LockDownFn lockDown) {
    if (!StartConfined()) {
        return kNotConfined;
    }
    AnswerTooLargeWhenOutOfMemory();
    Request request;
    if (!ReadRequest(argc, argv, request)) {
        return 2;
    }
    if (!IsStreamed(request)) {
        // The load stays one process, still before any limit is given up.
        const bool codecs = protocol::RowOf(request.kind).program == protocol::Program::Codecs;
        ExecBeside(codecs ? codecsHelper : qtHelper, argv);
        return 127;
    }
    // The streamed decoders are linked in: there is nothing to load and nothing to read but the
    // time zone that lcms2's dates need.
    PrepareColourProfiles();
    if (const auto probed = lockDown({})) {
        return *probed;
    }
    return WriteReply(DecodeStreamed(request)) ? 0 : 1;
}

} // namespace picture::helper
