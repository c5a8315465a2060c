// The start-up sequence: the application object and its two windows, ready to run.
#pragma once

#include "toolkit/Application.h"

#include <memory>

namespace app {

// Builds the titled application and creates the playing window, then the statistics window,
// which reads the score file now. argc must outlive the application. Throws only when a window
// description is faulty; errors of the creation handlers are shown in the error box.
std::unique_ptr<tk::TApplication> StartUp(int& argc, char** argv);

} // namespace app
