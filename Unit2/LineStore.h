// A text file's bytes as read, with the start of every line that was indexed.
#pragma once

#include "LineIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LineStore {
  public:
    LineStore() = default;
    LineStore(LineStore&& other) noexcept;
    LineStore& operator=(LineStore&& other) noexcept;
    ~LineStore();

    // Building: bytes are appended into room made at the end, lines are indexed as found.
    char* Room(std::size_t atLeast, std::size_t& got);
    void Commit(std::size_t n) { size_ += n; }
    void Truncate(std::size_t size) { size_ = size; }
    void AddLine(std::uint64_t start) { index_.Append(start); }
    // Where the last indexed line ends (after its LF, or at the end of the bytes); also gives
    // back the room no line needs.
    void Finish(std::uint64_t end);

    const char* Data() const { return bytes_; }
    std::size_t Size() const { return size_; }
    std::size_t LineCount() const { return index_.Size(); }

    // Line i without its line end; CRs inside it are dropped (scratch holds the copy then).
    std::string_view Line(std::size_t i, std::string& scratch) const;

  private:
    static bool Huge(std::size_t capacity);

    char* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::uint64_t end_ = 0;
    LineIndex index_;
};
