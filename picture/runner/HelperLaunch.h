// The limits a picture helper runs under, set in the child between fork and exec.
#pragma once

#include "picture/protocol/PictureCaps.h"

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace picture::runner {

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

// The limits of one helper: the load's, lowered to what the game itself may still give. A game
// started under a lower hard limit (ulimit -v, ulimit -t) cannot raise it for its child, and a
// helper within the lower limit still loads every picture that fits in it.
struct HelperLimits {
    rlimit addressSpace;
    rlimit cpu; // soft: SIGXCPU at the load's CPU time; hard: SIGKILL a second later
};
HelperLimits LimitsFor(rlim_t cpuSeconds, rlim_t addressSpace = kAddressSpace);

// Runs in the child between fork and exec: only async-signal-safe calls. The picture file
// becomes the helper's standard input, so the file the game opened is the one decoded; every
// other descriptor but standard output and error is closed at exec. False, with errno set, when a
// limit or descriptor cannot be set: a helper never runs without its limits.
bool SetUpHelperChild(int picture, const HelperLimits& limits);

// Whether a helper ended by this signal ran out of CPU time: the soft limit sends SIGXCPU, the
// hard one, a second later, SIGKILL. A SIGKILL counts only when the helper had used its CPU time
// (cpuSpent): any other is someone else's, such as the kernel's when memory runs out or the
// player's.
constexpr bool EndedAtCpuLimit(int signal, bool cpuSpent) {
    return signal == SIGXCPU || (signal == SIGKILL && cpuSpent);
}

} // namespace picture::runner
