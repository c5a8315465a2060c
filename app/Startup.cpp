// The start-up sequence: the application object and its two windows, ready to run.
#include "Startup.h"

#include "Unit1.h"
#include "Unit2.h"

#include <QIcon>

namespace app {

std::unique_ptr<tk::TApplication> StartUp(int& argc, char** argv) {
    auto application = std::make_unique<tk::TApplication>(argc, argv);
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
