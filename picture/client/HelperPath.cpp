// Where the picture helper program is.
#include "HelperPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace picture::client {

// The helper's path from the game's folder once installed. An object of its own, so that the whole
// path stays readable in the program, where the package check looks for it, however the compiler
// builds the string.
extern const char kHelperFromBindir[];
const char kHelperFromBindir[] = TESSAROLL_HELPER_FROM_BINDIR;

std::string PictureHelperPath() {
    if (const char* fromEnvironment = std::getenv("TESSAROLL_PICTURE_HELPER");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    // The running program's folder, found without needing an application object.
    const fs::path program = fs::canonical("/proc/self/exe", error);
    for (const std::string& candidate :
         {error ? std::string() : (program.parent_path() / kHelperFromBindir).string(),
          BuildTreeHelperPath()}) {
        if (!candidate.empty() && fs::is_regular_file(candidate, error) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return fs::absolute(candidate, error).lexically_normal().string();
        }
    }
    return {};
}

} // namespace picture::client
