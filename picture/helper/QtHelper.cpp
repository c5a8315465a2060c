// Hands a load the helper does not decode itself over to the Qt helper.
#include "QtHelper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace picture::helper {

void RunQtHelper(char** argv) {
    // Our own file, not argv[0]: the helper is found beside the program actually running.
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) {
        std::fputs("tessaroll-picture-helper: cannot tell where it lies\n", stderr);
        return;
    }
    path.resize(static_cast<std::size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + TESSAROLL_QT_HELPER;
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, "tessaroll-picture-helper: cannot run %s: %s\n", path.c_str(),
                 std::strerror(errno));
}

} // namespace picture::helper
