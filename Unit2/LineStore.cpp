// A text file's bytes as read, with the start of every line that was indexed.
#include "LineStore.h"

#include "LargeMemory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

LineStore::LineStore(LineStore&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), end_(std::exchange(other.end_, 0)),
      index_(std::move(other.index_)) {}

LineStore& LineStore::operator=(LineStore&& other) noexcept {
    if (this != &other) {
        largemem::Free(bytes_, capacity_, Huge(capacity_));
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        end_ = std::exchange(other.end_, 0);
        index_ = std::move(other.index_);
    }
    return *this;
}

LineStore::~LineStore() {
    largemem::Free(bytes_, capacity_, Huge(capacity_));
}

bool LineStore::Huge(std::size_t capacity) {
    return capacity >= largemem::kHugeFrom;
}

char* LineStore::Room(std::size_t atLeast, std::size_t& got) {
    if (capacity_ - size_ < atLeast) {
        const std::size_t wanted = std::max(size_ + atLeast, capacity_ * 2);
        bytes_ = static_cast<char*>(
            largemem::Resize(bytes_, capacity_, Huge(capacity_), wanted, Huge(wanted)));
        capacity_ = wanted;
    }
    got = capacity_ - size_;
    return bytes_ + size_;
}

void LineStore::Finish(std::uint64_t end) {
    end_ = end;
    // Bytes after the last cell line are never looked at again.
    size_ = static_cast<std::size_t>(std::min<std::uint64_t>(size_, end));
    if (bytes_ && capacity_ > size_ + size_ / 8 + 4096) {
        try {
            bytes_ = static_cast<char*>(
                largemem::Resize(bytes_, capacity_, Huge(capacity_), size_ + 1, Huge(size_ + 1)));
            capacity_ = size_ + 1;
        } catch (const std::bad_alloc&) {
            // Keeping the larger block is harmless.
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
    const char* data = bytes_;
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
