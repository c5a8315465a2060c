// The start-up sequence: the application object and its two windows, ready to run.
#include "app/Startup.h"

#include "Unit1/Unit1.h"
#include "Unit2/Unit2.h"
#include "app/NoDisplayGuard.h"

#include <QIcon>
#include <QThreadPool>

#include <malloc.h>

namespace app {

namespace {

// Qt's image work on its pool threads is a few loops over rows: far less than a mebibyte.
constexpr uint kPoolThreadStack = 512 * 1024;

} // namespace

std::unique_ptr<tk::TApplication> StartUp(int& argc, char** argv) {
    // Under a limit on its address space (ulimit -v) the game must still load pictures, and a
    // thread Qt cannot start leaves its painting waiting for good. Each thread's own malloc arena
    // reserves 64 MiB and each thread's stack 8 MiB: one arena for all, and small stacks for the
    // threads Qt converts and scales images on, keep the game at a third of its address space.
    mallopt(M_ARENA_MAX, 1);
    QThreadPool::globalInstance()->setStackSize(kPoolThreadStack);
    auto application = [&argc, argv] {
        const NoDisplayGuard guard;
        return std::make_unique<tk::TApplication>(argc, argv);
    }();
    application->SetTitle(QStringLiteral("Corvantel - Tessaroll"));
    // Both drawings, whatever the screen: the window may be shown on a denser one later.
    QIcon icon;
    icon.addFile(QStringLiteral(":/tessaroll.ico"));
    icon.addFile(QStringLiteral(":/tessaroll@2x.ico"));
    application->setWindowIcon(icon);
    // Lets desktops match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tessaroll.Tessaroll"));
    application->CreateForm(Form1);
    // Created hidden; it reads the score file now, so a bad file is reported before play.
    application->CreateForm(Form2);
    return application;
}

} // namespace app
