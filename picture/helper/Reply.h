// Writes the helper's reply (HelperReply.h) on standard output.
#pragma once

#include "picture/helper/Request.h"

namespace picture::helper {

// False when standard output failed; the game then sees a reply cut short.
bool WriteReply(const Result& result);

} // namespace picture::helper
