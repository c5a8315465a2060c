// Where the picture helper program is.
#pragma once

#include <string>

namespace picture::runner {

// $TESSAROLL_PICTURE_HELPER if set; else the helper in the library-exec folder at the path the
// install layout gives it relative to the running program's folder (any install prefix, and the
// build tree, which has the same layout for the game); else the one SetBuildTreeHelper gave.
// Empty if none exists.
std::string PictureHelperPath();

// Where the helper should be, found or not, to name it when it cannot be run:
// $TESSAROLL_PICTURE_HELPER if set, else its place beside the running program.
std::string ExpectedHelperPath();

// The last resort of PictureHelperPath: the helper of the build tree, which tools and benchmarks,
// never installed, give first thing in main. The game gives none: its binary carries no path of
// the machine that built it.
void SetBuildTreeHelper(std::string path);

} // namespace picture::runner
