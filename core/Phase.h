// Where a game stands: the one answer to "is a game running?".
#pragma once

namespace core {

enum class Phase {
    NoPicture, // nothing loaded yet: Start ! has nothing to scramble
    Ready,     // a picture is loaded and no game runs (never started, or ended by Load Image)
    Running,   // from Start ! until a win, a loss or Load Image
    Won,
    Lost,
};

} // namespace core
