// The codecs helper with the probe's lock-down, for the sandbox tests.
#include "picture/helper/CodecsHelper.h"
#include "tests/sandbox/ProbeLockDown.h"

int main(int argc, char** argv) {
    return picture::helper::RunCodecsHelper(argc, argv, picture::helper::ProbeLockDown);
}
