// Program entry: builds the application object and its two windows, then runs the message loop.
#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int, char** argv) {
    // The game takes no command line: Qt sees only the program name.
    int qtArgc = 1;
    tk::TApplication application(qtArgc, argv);
    application.SetTitle(QStringLiteral("Corvantel - Tessaroll"));
    application.CreateForm(Form1);
    // Created hidden; it reads the score file now, so a bad file is reported before play.
    application.CreateForm(Form2);
    return application.Run();
}
