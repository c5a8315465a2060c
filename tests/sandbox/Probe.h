// A simulated compromised decoder, linked into the test build of the helper: a picture whose
// first 4 KiB hold the line "tessaroll-probe NAME [ARGUMENT]" (at its start, or after a line
// feed) makes it try attempt NAME at its first read, after the lock-down, as hostile code in a
// decoder would.
#pragma once

namespace picture::helper {

// Exit statuses of a probe: the attempt was refused, or it worked.
constexpr int kProbeRefused = 10;
constexpr int kProbeDone = 20;

// Whether the test asked to skip the lock-down (TESSAROLL_HELPER_NO_LOCKDOWN=1), to show that
// each attempt works without it and to weigh what the lock-down costs.
bool SkipLockDown();

// Runs the attempt the picture on fd names, if any, and returns the process's exit status; -1
// when the picture names none (it is then decoded as usual).
int RunProbe(int fd);

} // namespace picture::helper
