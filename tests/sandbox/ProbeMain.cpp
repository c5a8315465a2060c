// The small helper with the probe's lock-down, for the sandbox tests.
#include "picture/helper/SmallHelper.h"
#include "tests/sandbox/ProbeLockDown.h"

int main(int argc, char** argv) {
    return picture::helper::RunSmallHelper(argc, argv, TESSAROLL_QT_HELPER, TESSAROLL_CODECS_HELPER,
                                           picture::helper::ProbeLockDown);
}
