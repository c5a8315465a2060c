// One picture load as Load Image makes it, whoever waits for it: the file opened off the caller's
// thread, the helper started under the load's limits, its reply read as it arrives, and the end
// worded once. The owner waits: the game from its event loop, tools with poll() (RunToEnd.h).
#pragma once

#include "picture/protocol/FitInside.h"
#include "picture/runner/FileOpening.h"
#include "picture/runner/HelperCall.h"
#include "picture/runner/HelperLaunch.h"
#include "picture/runner/HelperProcess.h"
#include "picture/runner/KnownKinds.h"
#include "picture/runner/LoadFailure.h"
#include "picture/runner/ReplyReader.h"

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <sys/resource.h>

namespace picture::runner {

struct LoadRequest {
    std::string path;
    FileKind kind;
    // One rendering per size (the board's way) or, with fit, the picture fitted inside sizes[0]
    // keeping proportions (a preview).
    std::vector<protocol::Size> sizes;
    bool fit = false;
    // The helper's CPU time and the wall clock, the open's time included.
    LoadBudget budget = kUnattended;
    // Lower than the game's to prove that a decoder keeps within it.
    rlim_t addressSpace = kAddressSpace;
};

class PictureLoad {
  public:
    using Clock = std::chrono::steady_clock;
    using Outcome = std::variant<ReplyPicture, LoadFailure>;

    // Starts the load; its wall clock runs from here. It may have ended already on return.
    explicit PictureLoad(LoadRequest request);
    // Ends a load still running at once, whatever the helper or the open do: a helper that cannot
    // die yet is killed and left to be reaped when it ends.
    ~PictureLoad();
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    // What the owner waits on until Finished(): these descriptors for reading (they change after
    // every event), the deadline, and with PollsForEnd() a call of OnReapPoll every kReapPollMs,
    // where the kernel tells no process's end by a descriptor.
    std::vector<int> Watched() const;
    Clock::time_point Deadline() const { return deadline_; }
    bool PollsForEnd() const;

    // The events: a watched descriptor turned readable, the reap poll's time came, the deadline
    // passed.
    void OnReadable(int fd);
    void OnReapPoll();
    void OnDeadline();

    bool Finished() const { return outcome_.has_value(); }
    // Once Finished(): the picture, or why not. A failure after the helper was asked has left its
    // trace on standard error (LoadTrace.h).
    Outcome& Result() { return *outcome_; }
    // Once Finished(): how the helper ended; NotStarted when none ran.
    const HelperEnd& HowEnded() const { return end_; }

  private:
    void Opened(util::ReadOnlyFile file);
    void Read();
    void Reaped();
    void End(HelperEnd end);
    void Fail(LoadFailure failure);

    LoadRequest request_;
    Clock::time_point deadline_;
    // Kept to the load's end once the file opened, so that no descriptor of the helper's can
    // take the number of its descriptor while an owner may still watch that.
    FileOpening opening_;
    bool opened_ = false;
    HelperProcess process_;
    ReplyReader reader_;
    std::string helper_; // the program run, or where it was looked for
    bool helperRan_ = false;
    HelperEnd end_{HelperEnd::Way::NotStarted, 0};
    std::optional<Outcome> outcome_;
};

} // namespace picture::runner
