// Reads a whole file into memory, refusing files too large to be a sensible picture.
#include "picture/helper/ReadFile.h"

#include <cerrno>

#include <unistd.h>

namespace picture::helper {

bool ReadFile(int fd, std::string& contents, long long limit) {
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<long long>(contents.size()) >= limit) {
            return false;
        }
    }
}

} // namespace picture::helper
