// A text file's bytes as read, with the start of every line that was indexed.
#include "LineStore.h"

#include <algorithm>
#include <cstring>
#include <new>

char* LineStore::Room(std::size_t atLeast, std::size_t& got) {
    if (capacity_ - size_ < atLeast) {
        // realloc of a large block remaps pages instead of copying them.
        const std::size_t wanted = std::max(size_ + atLeast, capacity_ * 2);
        char* grown = static_cast<char*>(std::realloc(bytes_.get(), wanted));
        if (!grown) {
            throw std::bad_alloc();
        }
        (void)bytes_.release();
        bytes_.reset(grown);
        capacity_ = wanted;
    }
    got = capacity_ - size_;
    return bytes_.get() + size_;
}

void LineStore::Finish(std::uint64_t end) {
    end_ = end;
    // Bytes after the last cell line are never looked at again.
    size_ = static_cast<std::size_t>(std::min<std::uint64_t>(size_, end));
    if (bytes_ && capacity_ > size_ + size_ / 8 + 4096) {
        if (char* shrunk = static_cast<char*>(std::realloc(bytes_.get(), size_ + 1))) {
            (void)bytes_.release();
            bytes_.reset(shrunk);
            capacity_ = size_ + 1;
        }
    }
}

std::string_view LineStore::Line(std::size_t i, std::string& scratch) const {
    const std::size_t count = index_.Size();
    if (i >= count) {
        return {};
    }
    const std::size_t start = static_cast<std::size_t>(index_[i]);
    std::size_t stop = static_cast<std::size_t>(i + 1 < count ? index_[i + 1] : end_);
    const char* data = bytes_.get();
    if (stop > start && data[stop - 1] == '\n') {
        --stop;
    }
    const std::string_view line(data + start, stop - start);
    // A CR before the LF belongs to the line end, and a lone CR is dropped: no CR survives.
    if (line.find('\r') == std::string_view::npos) {
        return line;
    }
    scratch.clear();
    for (char c : line) {
        if (c != '\r') {
            scratch.push_back(c);
        }
    }
    return scratch;
}
