// The yardstick for start-up: a bare main window with a menu bar, ending after its first paint.
#include "bench/startup/QuitAfterFirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    window.resize(511, 451);
    window.installEventFilter(new QuitAfterFirstPaint(&window));
    window.show();
    return application.exec();
}
