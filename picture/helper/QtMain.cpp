// tessaroll-picture-helper-qt: the picture helper for every kind it does not decode without Qt
// (vector pictures, bitmaps, icons, Qt's other readers). tessaroll-picture-helper becomes this
// program with the same command line; see main.cpp there for what a helper is for.

#include "picture/helper/QtHelper.h"

int main(int argc, char** argv) {
    return picture::helper::RunQtHelper(argc, argv, picture::helper::LockDownForDecoding);
}
