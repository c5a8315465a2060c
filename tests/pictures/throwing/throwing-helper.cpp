// A picture helper whose decoder lets an exception escape where none may: "bad_alloc" or
// "other" (its first argument). It answers as the real helpers do when that happens.
#include "picture/helper/OutOfMemory.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Code that may not throw, as much of a C++ decoder's innards is: a throw ends the program.
void Decode(bool outOfMemory) noexcept {
    if (outOfMemory) {
        throw std::bad_alloc();
    }
    throw std::runtime_error("not a picture");
}

} // namespace

int main(int argc, char** argv) {
    picture::helper::AnswerTooLargeWhenOutOfMemory();
    Decode(argc > 1 && std::strcmp(argv[1], "bad_alloc") == 0);
    return 0;
}
