// A picture file opened on a thread of its own, its answer told through an eventfd.
#include "picture/runner/FileOpening.h"

#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

namespace picture::runner {

// Shared with the thread, which may outlive its owner by as long as the mount is silent.
struct FileOpening::Shared {
    Shared() : ready(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared() {
        if (ready >= 0) {
            ::close(ready);
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // On the thread, or on the caller's when there is no thread to spare.
    void Answer(util::ReadOnlyFile opened) {
        const std::lock_guard lock(mutex);
        if (abandoned) {
            return; // closed with opened
        }
        file.emplace(std::move(opened));
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(ready, &one, sizeof one);
    }

    std::mutex mutex;
    std::optional<util::ReadOnlyFile> file;
    bool abandoned = false;
    int ready;
};

FileOpening::FileOpening(const std::string& path) : shared_(std::make_shared<Shared>()) {
    const auto open = [shared = shared_, path] {
        shared->Answer(util::ReadOnlyFile(path.c_str()));
    };
    if (shared_->ready < 0) {
        // No descriptor to tell the answer by: the open is made here, which costs a wait only on
        // a stalled mount, and only when the process is out of descriptors anyway.
        shared_->file.emplace(path.c_str());
        return;
    }
    try {
        // Never joined: a thread that sits in open() on a silent mount is left there.
        std::thread(open).detach();
    } catch (const std::system_error&) {
        open(); // no thread to spare: the open at least still answers through the descriptor
    }
}

FileOpening::~FileOpening() {
    const std::lock_guard lock(shared_->mutex);
    shared_->abandoned = true;
    shared_->file.reset();
}

int FileOpening::ReadyDescriptor() const {
    return shared_->ready;
}

std::optional<util::ReadOnlyFile> FileOpening::Take() {
    const std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->file, std::nullopt);
}

} // namespace picture::runner
