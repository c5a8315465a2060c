// A file opened for reading and held by its descriptor: the open never blocks, reads do.
#pragma once

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

class ReadOnlyFile {
  public:
    // Non-blocking only for the open itself, so that a pipe without a writer or a device cannot
    // stall the caller there; the descriptor is then made blocking like any other.
    explicit ReadOnlyFile(const char* path)
        : fd_(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        struct stat st = {};
        if (::fstat(fd_, &st) != 0) {
            error_ = errno;
            Close();
            return;
        }
        type_ = st.st_mode & S_IFMT;
    }
    ~ReadOnlyFile() { Close(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ReadOnlyFile(ReadOnlyFile&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), error_(other.error_), type_(other.type_) {}

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // errno of the failed open or fstat.
    int Error() const { return error_; }
    // What the open file is, as S_IFREG, S_IFDIR ...
    mode_t Type() const { return type_; }

  private:
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

    int fd_ = -1;
    int error_ = 0;
    mode_t type_ = 0;
};

} // namespace util
