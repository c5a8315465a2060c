// QTest's main, ending with testenv::ExitCode, so that ctest shows a program whose checks this
// machine could not make as skipped rather than passed.
#pragma once

#include "tests/common/EnvironmentSkip.h"

#include <QTest>

// App is the application class QTest's own main would make for the test.
#define TESSAROLL_SKIP_AWARE_MAIN(App, TestObject)                                                 \
    int main(int argc, char* argv[]) {                                                             \
        App app(argc, argv);                                                                       \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return testenv::ExitCode(QTest::qExec(&tc, argc, argv));                                   \
    }
