// A check this machine cannot make.
#include "tests/common/EnvironmentSkip.h"

namespace testenv {

namespace {

bool unchecked = false;

} // namespace

bool InCi() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

void NoteUnchecked() {
    unchecked = true;
}

int ExitCode(int qtestResult) {
    if (qtestResult == 0) {
        return unchecked ? kSkipped : 0;
    }
    return qtestResult == kSkipped ? kSkipped + 1 : qtestResult;
}

} // namespace testenv
