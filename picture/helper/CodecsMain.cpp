// tessaroll-picture-helper-codecs: the picture helper for HEIF, AVIF and JPEG XL, decoded whole by
// their own libraries, without Qt. tessaroll-picture-helper becomes this program with the same
// command line; see main.cpp there for what a helper is for.

#include "picture/helper/CodecsHelper.h"

int main(int argc, char** argv) {
    return picture::helper::RunCodecsHelper(argc, argv, picture::helper::LockDownForDecoding);
}
