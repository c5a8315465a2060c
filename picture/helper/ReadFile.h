// Reads a whole file into memory, refusing files too large to be a sensible metafile.
#pragma once

#include <string>

namespace picture::helper {

// Metafiles this size or larger are refused outright rather than handed to the libraries.
constexpr long long kMaxMetafileBytes = 64LL * 1024 * 1024;

bool ReadFile(const char* path, std::string& contents);

} // namespace picture::helper
