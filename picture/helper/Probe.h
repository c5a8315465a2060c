// Test builds only: attempts a confined helper must not be able to make.
#pragma once

namespace picture::helper {

// Exit statuses of a probe: the attempt was refused, or it worked.
constexpr int kProbeRefused = 10;
constexpr int kProbeDone = 20;

// Whether the test asked to skip the lock-down (TESSAROLL_HELPER_NO_LOCKDOWN=1), to show that
// each attempt works without it and to weigh what the lock-down costs.
bool SkipLockDown();

// Runs the attempt named by TESSAROLL_HELPER_PROBE, if any, and returns the process's exit
// status; -1 when no probe was asked for. TESSAROLL_HELPER_PROBE_PATH names the file it uses.
int RunProbe();

} // namespace picture::helper
