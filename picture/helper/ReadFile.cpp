// Reads a whole file into memory, refusing files too large to be a sensible metafile.
#include "ReadFile.h"

#include <cstdio>

namespace picture::helper {

bool ReadFile(const char* path, std::string& contents) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    contents.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        contents.append(buffer, n);
        if (static_cast<long long>(contents.size()) >= kMaxMetafileBytes) {
            ok = false;
            break;
        }
        if (n < sizeof buffer) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

} // namespace picture::helper
