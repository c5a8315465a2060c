// One call of the picture helper, as every caller makes it: what it is asked, and what the way it
// ended means for the load.
#pragma once

#include "picture/protocol/FitInside.h"
#include "picture/protocol/HelperRequest.h"
#include "picture/runner/LoadFailure.h"
#include "picture/runner/ReplyReader.h"

#include <string>
#include <variant>
#include <vector>

namespace picture::runner {

// The helper's command line after its own name (HelperRequest.h); format is the extension in
// lower case. With fit, sizes holds the one box the picture is fitted inside.
std::vector<std::string> HelperArguments(protocol::PictureKind kind, const std::string& format,
                                         bool fit, const std::vector<protocol::Size>& sizes);

// How a helper's run ended, as its caller saw it.
struct HelperEnd {
    enum class Way {
        Exited,     // value is the exit code
        Signalled,  // value is the signal
        WallClock,  // the load's wall clock ran out first; the caller ends the helper
        NotStarted, // the program could not be run; value is errno, or 0 when it was not found
    };
    Way way = Way::Exited;
    int value = 0;
    // Whether it had used the CPU time of its limit by then, as its reaper measured.
    bool cpuSpent = false;
};

// What a load yields once its helper ended so: the picture of its reply, or why not. reader holds
// the reply as far as it came; a reply that turned invalid is lost however the helper ended.
// helper names the program for HelperNotStarted.
std::variant<ReplyPicture, LoadFailure> LoadOutcome(protocol::PictureKind kind,
                                                    const std::string& helper, HelperEnd end,
                                                    ReplyReader& reader);

} // namespace picture::runner
