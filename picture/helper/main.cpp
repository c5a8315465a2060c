// tessaroll-picture-helper: decodes one picture file and answers with its finished renderings.
//
// Every picture decoder the game uses runs in a throw-away process that the game starts under
// address-space, CPU and wall-clock limits: a hostile file can make a decoder crash, abort, run
// for minutes or ask for gigabytes, and none of that may happen inside the game.
//
// This program decodes JPEG, PNG, TIFF and WebP itself, row by row, and links no Qt, so that a
// load of a photo costs no more to start than a small C program. Every other kind (vector
// pictures, Qt's other readers) is handed to tessaroll-picture-helper-qt, which it becomes, but
// HEIF, AVIF and JPEG XL, which tessaroll-picture-helper-codecs decodes without Qt.
//
// The request is laid out in HelperRequest.h, the reply on standard output in HelperReply.h.
// Before it reads the file the helper locks itself down (Sandbox.h). The exit status is 0
// whenever a whole reply was written, loaded or not.

#include "picture/helper/ColourProfile.h"
#include "picture/helper/ExecBeside.h"
#include "picture/helper/OutOfMemory.h"
#include "picture/helper/Reply.h"
#include "picture/helper/Start.h"
#include "picture/helper/Streamed.h"
#include "picture/protocol/PictureKinds.h"

int main(int argc, char** argv) {
    if (!picture::helper::StartConfined()) {
        return picture::helper::kNotConfined;
    }
    picture::helper::AnswerTooLargeWhenOutOfMemory();
    picture::helper::Request request;
    if (!picture::helper::ReadRequest(argc, argv, request)) {
        return 2;
    }
    if (!picture::helper::IsStreamed(request)) {
        // The load stays one process, still before any limit is given up.
        const bool codecs =
            picture::protocol::RowOf(request.kind).program == picture::protocol::Program::Codecs;
        picture::helper::ExecBeside(codecs ? TESSAROLL_CODECS_HELPER : TESSAROLL_QT_HELPER, argv);
        return 127;
    }
    // The streamed decoders are linked in: there is nothing to load and nothing to read but the
    // time zone that lcms2's dates need.
    picture::helper::PrepareColourProfiles();
    if (const auto probed = picture::helper::LockDownForDecoding({})) {
        return *probed;
    }
    return picture::helper::WriteReply(picture::helper::DecodeStreamed(request)) ? 0 : 1;
}
