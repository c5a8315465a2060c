// Reads a whole file into memory, refusing files too large to be a sensible picture.
#pragma once

#include <string>

namespace picture::helper {

// Metafiles this size or larger are refused outright rather than handed to the libraries.
constexpr long long kMaxMetafileBytes = 64LL * 1024 * 1024;

// Reads fd from where it stands to its end; false on a read error or once limit bytes are read.
bool ReadFile(int fd, std::string& contents, long long limit = kMaxMetafileBytes);

} // namespace picture::helper
