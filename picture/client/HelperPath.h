// Where the picture helper program is.
#pragma once

#include <string>

namespace picture::client {

// $TESSAROLL_PICTURE_HELPER if set; else the helper in the library-exec folder at the path the
// install layout gives it relative to the running program's folder (any install prefix, and the
// build tree, which has the same layout for the game); else BuildTreeHelperPath(). Empty if none
// exists.
std::string PictureHelperPath();

// Where the helper should be, found or not, to name it when it cannot be run:
// $TESSAROLL_PICTURE_HELPER if set, else its place beside the running program.
std::string ExpectedHelperPath();

// The helper of the build tree, for programs that are never installed (tests, tools,
// benchmarks); nothing for the game, whose binary carries no path of the machine that built it.
// Defined by the one of the libraries picture_helper_installed and picture_helper_build_tree
// that the program links.
std::string BuildTreeHelperPath();

} // namespace picture::client
