// The last bytes a helper wrote on its standard error, kept for the trace of a failed load.
#include "picture/runner/StderrTail.h"

#include <algorithm>
#include <cstring>

namespace picture::runner {

void StderrTail::Feed(const char* data, std::size_t size) {
    total_ += size;
    // Of a piece larger than the ring only its end can stay.
    if (size > kStderrTailBytes) {
        data += size - kStderrTailBytes;
        size = kStderrTailBytes;
    }
    while (size > 0) {
        const std::size_t n = std::min(size, kStderrTailBytes - next_);
        std::memcpy(ring_ + next_, data, n);
        next_ = (next_ + n) % kStderrTailBytes;
        data += n;
        size -= n;
    }
}

std::string StderrTail::Text() const {
    if (total_ < kStderrTailBytes) {
        return std::string(ring_, next_);
    }
    std::string text(ring_ + next_, kStderrTailBytes - next_);
    text.append(ring_, next_);
    return text;
}

} // namespace picture::runner
