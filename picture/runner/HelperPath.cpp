// Where the picture helper program is.
#include "picture/runner/HelperPath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace picture::runner {

// The helper's path from the game's folder once installed. An object of its own, so that the whole
// path stays readable in the program, where the package check looks for it, however the compiler
// builds the string.
extern const char kHelperFromBindir[];
const char kHelperFromBindir[] = TESSAROLL_HELPER_FROM_BINDIR;

namespace {

const char* FromEnvironment() {
    const char* path = std::getenv("TESSAROLL_PICTURE_HELPER");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// The helper's place beside the running program, found without needing an application object.
std::string BesideProgram() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::canonical("/proc/self/exe", error);
    return error ? std::string()
                 : (program.parent_path() / kHelperFromBindir).lexically_normal().string();
}

// Set once, before any load starts.
std::string& BuildTreeHelper() {
    static std::string path;
    return path;
}

} // namespace

void SetBuildTreeHelper(std::string path) {
    BuildTreeHelper() = std::move(path);
}

std::string PictureHelperPath() {
    if (const char* path = FromEnvironment()) {
        return path;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    for (const std::string& candidate : {BesideProgram(), BuildTreeHelper()}) {
        if (!candidate.empty() && fs::is_regular_file(candidate, error) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return fs::absolute(candidate, error).lexically_normal().string();
        }
    }
    return {};
}

std::string ExpectedHelperPath() {
    if (const char* path = FromEnvironment()) {
        return path;
    }
    const std::string beside = BesideProgram();
    return beside.empty() ? std::string(kHelperFromBindir) : beside;
}

} // namespace picture::runner
