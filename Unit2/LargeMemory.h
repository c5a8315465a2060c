// Memory for big buffers on huge pages, so filling hundreds of megabytes takes a few hundred
// page faults instead of tens of thousands.
#pragma once

#include <cstddef>

namespace largemem {

// Blocks at least this big go on huge pages.
constexpr std::size_t kHugeFrom = std::size_t{4} << 20;

// Throws std::bad_alloc. `huge` places the block on huge pages whatever its size.
void* Allocate(std::size_t bytes, bool huge);
// Keeps the first min(oldBytes, newBytes) bytes; may move the block.
void* Resize(void* block, std::size_t oldBytes, bool oldHuge, std::size_t newBytes, bool newHuge);
void Free(void* block, std::size_t bytes, bool huge);

} // namespace largemem
