// A picture file opened within a time limit.
#include "tools/picture-blocking/OpenWithin.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace picture::blocking {

// Hands the open to a detached thread and waits on a condition variable for its result. Both sides
// share ownership of one Opening, so the mutex and flag outlive whichever finishes first. An open
// that fails in time still returns a file, with IsOpen() false; nullopt means only that time ran
// out.
std::optional<util::ReadOnlyFile> OpenWithin(const std::string& path, int ms) {
    struct Opening {
        std::mutex mutex;
        std::condition_variable opened;
        std::optional<util::ReadOnlyFile> file;
        bool abandoned = false;
    };
    const auto opening = std::make_shared<Opening>();
    try {
        std::thread([opening, path] {
            util::ReadOnlyFile file(path.c_str());
            const std::lock_guard lock(opening->mutex);
            if (!opening->abandoned) {
                opening->file.emplace(std::move(file));
                opening->opened.notify_one();
            }
        }).detach();
    } catch (const std::system_error&) {
        return util::ReadOnlyFile(path.c_str()); // no thread to spare: open it here
    }
    std::unique_lock lock(opening->mutex);
    if (!opening->opened.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&opening] { return opening->file.has_value(); })) {
        // wait_for has retaken the mutex, so the thread has either stored its file already or will
        // see this flag.
        opening->abandoned = true;
        return std::nullopt;
    }
    return std::move(opening->file);
}

} // namespace picture::blocking
