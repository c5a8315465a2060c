// An ascending list of 64-bit numbers (where lines or cells start, which cells are kept): four
// bytes an entry, however large the numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class LineIndex {
  public:
    LineIndex() = default;
    LineIndex(LineIndex&& other) noexcept { *this = std::move(other); }
    LineIndex& operator=(LineIndex&& other) noexcept {
        blocks_ = std::move(other.blocks_);
        highSince_ = std::move(other.highSince_);
        high_ = std::exchange(other.high_, 0);
        count_ = std::exchange(other.count_, 0);
        next_ = std::exchange(other.next_, nullptr);
        limit_ = std::exchange(other.limit_, nullptr);
        return *this;
    }
    ~LineIndex() = default;

    // Numbers must come in ascending order. This runs once a kept cell: the common case is one
    // store into the current block.
    void Append(std::uint64_t offset) {
        if (next_ == limit_ || static_cast<std::uint32_t>(offset >> 32) != high_) [[unlikely]] {
            AppendSlow(offset);
            return;
        }
        *next_++ = static_cast<std::uint32_t>(offset);
        ++count_;
    }

    std::uint64_t operator[](std::size_t i) const {
        const std::uint64_t low = blocks_[i >> kBlockBits][i & kBlockMask];
        return highSince_.empty() ? low : (std::uint64_t{HighAt(i)} << 32) | low;
    }

    std::size_t Size() const { return count_; }

    // Takes back the last Append.
    void DropLast() {
        --next_;
        --count_;
    }

  private:
    // A block fills one huge page.
    static constexpr unsigned kBlockBits = 19;
    static constexpr std::size_t kBlockMask = (std::size_t{1} << kBlockBits) - 1;

    // The first block is ordinary memory, so a small file does not take a whole huge page.
    class Block {
      public:
        explicit Block(bool huge);
        Block(Block&& other) noexcept : words_(other.words_), huge_(other.huge_) {
            other.words_ = nullptr;
        }
        Block& operator=(Block&&) = delete;
        ~Block();
        std::uint32_t& operator[](std::size_t i) { return words_[i]; }
        std::uint32_t* Words() { return words_; }
        std::uint32_t operator[](std::size_t i) const { return words_[i]; }

      private:
        std::uint32_t* words_;
        bool huge_;
    };

    struct HighPart {
        std::size_t since;
        std::uint32_t high;
    };

    void AppendSlow(std::uint64_t offset);
    std::uint32_t HighAt(std::size_t i) const;

    // Fixed-size blocks: growing never copies, so the peak stays at four bytes a line.
    std::vector<Block> blocks_;
    // Files past 4 GiB: the upper half of the offsets changes rarely, so it is kept apart.
    std::vector<HighPart> highSince_;
    std::uint32_t high_ = 0;
    std::size_t count_ = 0;
    // Where the next offset goes in the last block, and that block's end.
    std::uint32_t* next_ = nullptr;
    std::uint32_t* limit_ = nullptr;
};
