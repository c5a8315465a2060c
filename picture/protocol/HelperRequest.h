// How the game starts the picture helper, besides the arguments main() of the helper describes.
#pragma once

namespace picture::protocol {

// The environment variable through which the game passes its own process id, so that a helper
// whose game ended before the helper could ask to die with it notices and ends at once.
constexpr const char* kGamePidVariable = "TESSAROLL_GAME_PID";

} // namespace picture::protocol
