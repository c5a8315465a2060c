// What the maintainer is told when a load fails: how the helper ended and the tail of its standard
// error, on the game's standard error. The player's texts are LoadFailure's; this never changes
// them.
#pragma once

#include "picture/runner/HelperCall.h"
#include "picture/runner/ReplyReader.h"
#include "picture/runner/StderrTail.h"

#include <string>

namespace picture::runner {

// How a failed load's helper ended, in words: "killed by signal 31 (SIGSYS: ...)". ran: whether a
// helper had been started (a load can run out of its wall clock while its file is still opening).
// helper names the program where it could not be run.
std::string EndDescription(const HelperEnd& end, ReplyReader::State reply, bool ran,
                           const std::string& helper);

// The trace of one failed load of file: a line with how it ended, then the kept tail of what the
// helper wrote, a line of it a line of the trace, every byte that is not printable ASCII escaped,
// so that nothing it wrote can reach a terminal as a control sequence. Bounded whatever it wrote.
std::string TraceText(const std::string& file, const std::string& ended, const StderrTail& tail);

// Writes text on the game's standard error, as it is.
void WriteTrace(const std::string& text);

} // namespace picture::runner
