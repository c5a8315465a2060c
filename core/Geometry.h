// Cells and rectangles: the shapes the board model talks in.
#pragma once

#include <array>
#include <cstdint>

namespace core {

// A cell of the 5 x 5 board; columns run left to right, rows top to bottom, each 1..5.
struct Cell {
    std::int32_t Col = 0;
    std::int32_t Row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Left, Top inclusive; Right, Bottom just outside the area.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline constexpr int GridSize = 5;

// A 5 x 5 table indexed [column 1..5][row 1..5], stored column by column, so that
// Storage() walks (1,1), (1,2), ..., (1,5), (2,1), ..., (5,5).
template <typename T> class Grid5 {
  public:
    class Column {
      public:
        explicit Column(T* first) : first_(first) {}
        T& operator[](int row) const { return first_[row - 1]; }

      private:
        T* first_;
    };
    class ConstColumn {
      public:
        explicit ConstColumn(const T* first) : first_(first) {}
        const T& operator[](int row) const { return first_[row - 1]; }

      private:
        const T* first_;
    };

    Column operator[](int col) { return Column(&cells_[(col - 1) * GridSize]); }
    ConstColumn operator[](int col) const { return ConstColumn(&cells_[(col - 1) * GridSize]); }
    T& operator[](Cell c) { return cells_[Index(c)]; }
    const T& operator[](Cell c) const { return cells_[Index(c)]; }

    std::array<T, GridSize * GridSize>& Storage() { return cells_; }
    const std::array<T, GridSize * GridSize>& Storage() const { return cells_; }

    static bool Contains(Cell c) {
        return c.Col >= 1 && c.Col <= GridSize && c.Row >= 1 && c.Row <= GridSize;
    }

  private:
    static std::size_t Index(Cell c) {
        return static_cast<std::size_t>((c.Col - 1) * GridSize + (c.Row - 1));
    }
    std::array<T, GridSize * GridSize> cells_{};
};

} // namespace core
