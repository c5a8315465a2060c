// The last bytes a helper wrote on its standard error, kept for the trace of a failed load: the
// rest is read and dropped, so a helper that writes without end costs neither memory nor a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace picture::runner {

// How much of a helper's standard error is kept: its last messages, not its history.
constexpr std::size_t kStderrTailBytes = 4096;

class StderrTail {
  public:
    // Takes the next bytes written; only the last kStderrTailBytes of all of them stay.
    void Feed(const char* data, std::size_t size);
    // The bytes kept, oldest first.
    std::string Text() const;
    // How many bytes were written before those kept.
    std::uint64_t Dropped() const {
        return total_ > kStderrTailBytes ? total_ - kStderrTailBytes : 0;
    }
    void Clear() { *this = StderrTail(); }

  private:
    char ring_[kStderrTailBytes] = {};
    std::size_t next_ = 0; // where the next byte goes
    std::uint64_t total_ = 0;
};

} // namespace picture::runner
