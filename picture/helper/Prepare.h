// Loads ahead of the lock-down what the decoders would otherwise load while decoding.
#pragma once

#include "Request.h"

#include <string>
#include <vector>

namespace picture::helper {

// Loads Qt's image plugins and the font list the decoders of request.kind need, and returns the
// files and folders they still read afterwards (fonts, read when a glyph is first drawn).
std::vector<std::string> PrepareDecoders(const Request& request);

} // namespace picture::helper
