// Becoming another program that lies beside this one.
#include "picture/helper/ExecBeside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace picture::helper {

// Takes the folder from the running program's own link in /proc, puts name behind it and execs
// that path.
void ExecBeside(const char* name, char** argv) {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without an error, so a result that fills all 4096 bytes counts as
    // a failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) {
        std::fprintf(stderr, "cannot tell where this program lies to run %s\n", name);
        return;
    }
    path.resize(static_cast<std::size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + name;
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, "cannot run %s: %s\n", path.c_str(), std::strerror(errno));
}

} // namespace picture::helper
