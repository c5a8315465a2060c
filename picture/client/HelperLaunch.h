// The limits a picture helper runs under, set in the child between fork and exec.
#pragma once

#include "PictureCaps.h"

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace picture::client {

// The address space and the budgets are among the caps of every load (PictureCaps.h).
using protocol::kAddressSpace;
using protocol::kAttended;
using protocol::kUnattended;
using protocol::LoadBudget;

// The environment a helper starts with, as NAME=VALUE: the game's process id, by which the helper
// checks that its game still runs, and the player's runtime folder where the game has one (Qt
// creates a folder in /tmp in its place when it starts a GUI application; the locked-down helper
// can open nothing there). Every other variable of the game's (tokens, the session bus's address,
// the player's home and folders) stays with the game; the helper sets what its libraries need
// itself.
std::vector<std::string> HelperEnvironment(pid_t game);

// The exit status of a child whose limits could not be set: it never runs the helper, and the
// load fails as the kind's own failure.
constexpr int kSetUpFailed = 125;

// Runs in the child between fork and exec: only async-signal-safe calls. The picture file
// becomes the helper's standard input, so the file the game opened is the one decoded; every
// other descriptor but standard output and error is closed at exec. Ends the child with
// kSetUpFailed when a limit or descriptor cannot be set: a helper never runs without its limits.
void SetUpHelperChild(int picture, rlim_t cpuSeconds);

// Whether a helper ended by this signal ran out of CPU time: the soft limit sends SIGXCPU, the
// hard one, a second later, SIGKILL.
constexpr bool EndedAtCpuLimit(int signal) {
    return signal == SIGXCPU || signal == SIGKILL;
}

} // namespace picture::client
