// A picture load waited for with poll(): for programs that have no event loop to keep alive
// meanwhile (picture-info, tests, benchmarks). The game waits from its event loop (PictureJob).
#pragma once

#include "picture/runner/PictureLoad.h"

namespace picture::runner {

// Waits for load until it has finished; no wait outlasts its deadline.
void RunToEnd(PictureLoad& load);

// Loads as Load Image does and waits for the end: the picture, or why not.
PictureLoad::Outcome LoadToEnd(LoadRequest request);

} // namespace picture::runner
