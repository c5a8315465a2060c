// The limits a picture helper runs under, set in the child between fork and exec.
#pragma once

#include <sys/resource.h>

namespace picture::client {

// Chosen so that every real picture loads (pictures are reduced row by row or refused from their
// header past the helper's pixel caps; the largest vector drawings need about 300 MB and one
// second), while no hostile file gets further.
constexpr rlim_t kAddressSpace = 1ULL << 30;
constexpr rlim_t kCpuSeconds = 2;

// How long a load may take, waiting included, where nobody can cancel it.
constexpr int kWallClockMs = 8000;

// Runs in the child between fork and exec: only async-signal-safe calls. The picture file
// becomes the helper's standard input, so the file the game opened is the one decoded.
void SetUpHelperChild(int picture);

} // namespace picture::client
