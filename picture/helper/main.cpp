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

#include "picture/helper/SmallHelper.h"

int main(int argc, char** argv) {
    return picture::helper::RunSmallHelper(argc, argv, TESSAROLL_QT_HELPER, TESSAROLL_CODECS_HELPER,
                                           picture::helper::LockDownForDecoding);
}
