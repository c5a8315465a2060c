// A main window that opens the game's information box over itself a moment after it shows, for
// the tests of what a compositor does with a click on the window while the box is open.
#include "toolkit/Application.h"
#include "toolkit/MessageBox.h"

#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    tk::TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Box probe"));
    QWidget* window = nullptr;
    application.CreateForm(window);
    window->setWindowTitle(QStringLiteral("Box probe window"));
    window->setFixedSize(400, 300); // as the playing window: sway floats it
    // Once the window is up; the box's OK ends the probe.
    QTimer::singleShot(1000, window, [window] {
        tk::ShowInformation(QStringLiteral("Box probe text"));
        window->close();
    });
    return application.Run();
}
