// Reads a whole file into memory, refusing files too large to be a sensible picture.
#pragma once

#include "picture/protocol/PictureCaps.h"

#include <string>

namespace picture::helper {

// Reads fd from where it stands to its end; false on a read error or once limit bytes are read.
bool ReadFile(int fd, std::string& contents, long long limit = protocol::kMaxMetafileBytes);

} // namespace picture::helper
