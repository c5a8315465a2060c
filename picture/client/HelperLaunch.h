// The limits a picture helper runs under, set in the child between fork and exec.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace picture::client {

// Chosen so that every real picture loads (pictures are reduced row by row or refused from their
// header past the helper's pixel caps; the largest vector drawings need about 300 MB), while no
// hostile file gets further.
constexpr rlim_t kAddressSpace = 1ULL << 30;

// What one load may spend: the helper's CPU time, and the wall clock, waiting included.
struct LoadBudget {
    rlim_t cpuSeconds;
    int wallClockMs;
};

// Where nobody can give up on the load (the dialog's preview, tools): every real picture of
// ordinary size loads well within it.
constexpr LoadBudget kUnattended{2, 8000};

// Where the player waits with Cancel at hand (Load Image, the large preview): the player decides
// when to stop, so a 100-megapixel picture on a busy machine has the time it needs.
constexpr LoadBudget kAttended{30, 60000};

// Runs in the child between fork and exec: only async-signal-safe calls. The picture file
// becomes the helper's standard input, so the file the game opened is the one decoded.
void SetUpHelperChild(int picture, rlim_t cpuSeconds);

// Whether a helper ended by this signal ran out of CPU time: the soft limit sends SIGXCPU, the
// hard one, a second later, SIGKILL.
constexpr bool EndedAtCpuLimit(int signal) {
    return signal == SIGXCPU || signal == SIGKILL;
}

} // namespace picture::client
