// Loads ahead of the lock-down what the decoders would otherwise load while decoding.
#pragma once

#include "picture/helper/Request.h"

#include <string>
#include <vector>

namespace picture::helper {

// Loads Qt's image plugins and the font list the decoders of request.kind need, and returns the
// files and folders they still read afterwards (fonts, read when a glyph is first drawn).
std::vector<std::string> PrepareDecoders(const Request& request);

// Qt converts and smoothly scales images of 128 Ki pixels and more on its global thread pool.
// Starts the pool's threads, a few and for good, so that no thread need start later.
void StartPoolThreads();

} // namespace picture::helper
