// A picture file opened within a time limit: on a stalled mount open() may not answer at all.
#pragma once

#include "util/ReadOnlyFile.h"

#include <optional>
#include <string>

namespace picture::blocking {

// Opens path (util::ReadOnlyFile) on a thread of its own and waits at most ms for it: nothing when
// the open did not answer in time. The thread is then left in the open, and closes the file
// should it open after all.
std::optional<util::ReadOnlyFile> OpenWithin(const std::string& path, int ms);

} // namespace picture::blocking
