// Program entry: builds the application object and its two windows, then runs the message loop.
#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QIcon>

#ifdef TESSAROLL_QUIT_AFTER_FIRST_PAINT
#include "QuitAfterFirstPaint.h"
#endif

int main(int, char** argv) {
    // The game takes no command line: Qt sees only the program name.
    int qtArgc = 1;
    tk::TApplication application(qtArgc, argv);
    application.SetTitle(QStringLiteral("Corvantel - Tessaroll"));
    // Both drawings, whatever the screen: the window may be shown on a denser one later.
    QIcon icon;
    icon.addFile(QStringLiteral(":/tessaroll.ico"));
    icon.addFile(QStringLiteral(":/tessaroll@2x.ico"));
    application.setWindowIcon(icon);
    // Lets desktops match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tessaroll.Tessaroll"));
    application.CreateForm(Form1);
    // Created hidden; it reads the score file now, so a bad file is reported before play.
    application.CreateForm(Form2);
#ifdef TESSAROLL_QUIT_AFTER_FIRST_PAINT
    Form1->installEventFilter(new QuitAfterFirstPaint(Form1));
#endif
    return application.Run();
}
