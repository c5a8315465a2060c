// The game's own start-up, ending once the playing window has been painted.
#include "Unit1/Unit1.h"
#include "app/Startup.h"
#include "bench/startup/QuitAfterFirstPaint.h"
#include "picture/runner/HelperPath.h"

int main(int, char** argv) {
    picture::runner::SetBuildTreeHelper(TESSAROLL_BUILD_TREE_HELPER);
    int qtArgc = 1;
    const auto application = app::StartUp(qtArgc, argv);
    Form1->installEventFilter(new QuitAfterFirstPaint(Form1));
    return application->Run();
}
