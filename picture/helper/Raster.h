// A finished rendering, laid out as the reply sends it.
#pragma once

#include "picture/protocol/FitInside.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace picture::helper {

using protocol::Size;

// Leaves new bytes as they come: each rendering is written whole once, and clearing it first would
// cost a small picture's load as much again.
template <class T> struct Uninitialised : std::allocator<T> {
    template <class U> struct rebind {
        using other = Uninitialised<U>; // containers that allocate other types stay uncleared too
    };
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Premultiplied BGRA, rows top to bottom, no padding.
struct Raster {
    Size size;
    std::vector<std::uint8_t, Uninitialised<std::uint8_t>> bgra;

    Raster() = default;
    // Its pixels are for the caller to write, every one. Throws std::bad_alloc when it cannot be
    // held.
    explicit Raster(Size s)
        : size(s),
          bgra(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4) {}
    std::uint8_t* Row(int y) { return bgra.data() + static_cast<std::size_t>(y) * RowBytes(); }
    std::size_t RowBytes() const { return static_cast<std::size_t>(size.width) * 4; }
};

} // namespace picture::helper
