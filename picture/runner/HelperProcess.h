// One run of the picture helper, started as every caller starts it and never waited for without a
// bound: the game watches its descriptors from its event loop, tools poll them.
#pragma once

#include "picture/runner/HelperCall.h"
#include "picture/runner/HelperLaunch.h"
#include "picture/runner/ReplyReader.h"
#include "picture/runner/StderrTail.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace picture::runner {

// Where the kernel gives no descriptor for a process's end (before Linux 5.3), how often its
// owner asks whether it ended.
constexpr int kReapPollMs = 20;

class HelperProcess {
  public:
    HelperProcess() = default;
    ~HelperProcess() { Abandon(); }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Starts helper with arguments (HelperArguments) on picture, an open descriptor that becomes
    // its standard input, with the environment and limits of HelperLaunch.h, its standard error a
    // pipe to this process. False when the program could not be run or its limits not set;
    // nothing runs then, and StartError tells why.
    bool Start(const std::string& helper, const std::vector<std::string>& arguments, int picture,
               rlim_t cpuSeconds, rlim_t addressSpace = kAddressSpace);

    enum class Reply { Open, Closed, Invalid };
    // Feeds reader what the reply holds now, without waiting; Invalid at the first byte that
    // cannot belong to a reply.
    Reply Read(ReplyReader& reader);
    // The reply's read end, readable when Read has something to do; -1 once it is closed.
    int ReplyDescriptor() const { return reply_; }

    // The read end of the helper's standard error, readable when DrainStderr has something to
    // do; -1 once it is closed.
    int StderrDescriptor() const { return stderr_; }
    // Reads what the helper has written on its standard error, without waiting and at most a
    // bounded amount a call, so that a helper that never stops writing cannot hold its reader:
    // the tail is kept, the rest dropped.
    void DrainStderr();
    // What the helper of the last Start wrote there, as far as it was drained; kept after its end.
    const StderrTail& Stderr() const { return stderrTail_; }
    // errno of the last Start that returned false.
    int StartError() const { return startError_; }

    // Readable once the helper has ended; -1 where the kernel has no such descriptor: the owner
    // then calls TryReap every kReapPollMs.
    int EndDescriptor() const { return pidfd_; }
    // How the helper ended, once it has; never waits.
    std::optional<HelperEnd> TryReap();
    // Kills the helper and leaves it to be reaped whenever it ends, by a thread of its own if it
    // did not end at once: a helper sitting in the kernel on a stalled mount cannot die until the
    // mount answers, and nobody may wait for that.
    void Abandon();

  private:
    // Sends the helper SIGKILL unless it was reaped.
    void Kill();
    void Forget();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int reply_ = -1;
    int stderr_ = -1;
    StderrTail stderrTail_;
    int startError_ = 0;
    double cpuLimit_ = 0; // seconds: the soft limit it runs under
};

} // namespace picture::runner
