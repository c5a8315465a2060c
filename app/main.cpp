// Program entry: builds the application object and its two windows, then runs the message loop.
#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int, char** argv) {
    // The game takes no command line: Qt sees only the program name.
    int qtArgc = 1;
    try {
        const auto application = app::StartUp(qtArgc, argv);
        return application->Run();
    } catch (const std::exception& e) {
        // A window description naming a handler the window lacks: the build is broken.
        std::fprintf(stderr, "tessaroll: %s\n", e.what());
        return EXIT_FAILURE;
    }
}
