// A check this machine cannot make: a visible skip on a developer's machine, a failure in CI,
// which must make every check.
#pragma once

#include <QTest>

namespace testenv {

// ctest's SKIP_RETURN_CODE for the programs that end with ExitCode.
constexpr int kSkipped = 77;

// Whether this is CI's run (CI=true).
bool InCi();

// Records that a check was skipped for want of something on this machine.
void NoteUnchecked();

// What a test program returns: kSkipped when nothing failed and a check went unmade, else QTest's
// result, where a count of failures that happens to be kSkipped still reads as a failure.
int ExitCode(int qtestResult);

} // namespace testenv

// Skips the test function, saying why (a C string), or fails it in CI.
#define TESSAROLL_CANNOT_CHECK_HERE(reason)                                                        \
    do {                                                                                           \
        if (testenv::InCi()) {                                                                     \
            QFAIL(reason);                                                                         \
        }                                                                                          \
        testenv::NoteUnchecked();                                                                  \
        QSKIP(reason);                                                                             \
    } while (false)
