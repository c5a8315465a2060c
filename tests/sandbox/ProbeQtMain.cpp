// The Qt helper with the probe's lock-down, for the sandbox tests.
#include "picture/helper/QtHelper.h"
#include "tests/sandbox/ProbeLockDown.h"

int main(int argc, char** argv) {
    return picture::helper::RunQtHelper(argc, argv, picture::helper::ProbeLockDown);
}
