// A 5 x 5 table indexed by cell, the shape of the board and of everything kept per cell.
#pragma once

#include "core/Cell.h"

#include <array>
#include <cstddef>

namespace core {

inline constexpr int GridSize = 5;

// Indexed [column 1..5][row 1..5], stored column by column, so that Storage() walks (1,1),
// (1,2), ..., (1,5), (2,1), ..., (5,5).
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

    friend bool operator==(const Grid5&, const Grid5&) = default;

  private:
    static std::size_t Index(Cell c) {
        return static_cast<std::size_t>((c.Col - 1) * GridSize + (c.Row - 1));
    }
    std::array<T, GridSize * GridSize> cells_{};
};

} // namespace core
