// Memory for big buffers on huge pages, so filling hundreds of megabytes takes a few hundred
// page faults instead of tens of thousands.
#include "LargeMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace largemem {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t Rounded(std::size_t bytes) {
    return (std::max<std::size_t>(bytes, 1) + kHugePage - 1) & ~(kHugePage - 1);
}

void* MapHuge(std::size_t bytes) {
    const std::size_t size = Rounded(bytes);
    // Map one huge page more than needed and trim, so the block starts on a huge page.
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start) {
        ::munmap(raw, aligned - start);
    }
    if (const std::uintptr_t tail = start + size + kHugePage - (aligned + size); tail > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    }
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: without transparent huge pages the block is ordinary memory.
    (void)::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

} // namespace

void* Allocate(std::size_t bytes, bool huge) {
    if (huge) {
        return MapHuge(bytes);
    }
    void* block = std::malloc(std::max<std::size_t>(bytes, 1));
    if (!block) {
        throw std::bad_alloc();
    }
    return block;
}

void* Resize(void* block, std::size_t oldBytes, bool oldHuge, std::size_t newBytes, bool newHuge) {
    if (!block) {
        return Allocate(newBytes, newHuge);
    }
    if (!oldHuge && !newHuge) {
        void* grown = std::realloc(block, std::max<std::size_t>(newBytes, 1));
        if (!grown) {
            throw std::bad_alloc();
        }
        return grown;
    }
    if (oldHuge && newHuge) {
        void* moved = ::mremap(block, Rounded(oldBytes), Rounded(newBytes), MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) {
            throw std::bad_alloc();
        }
        (void)::madvise(moved, Rounded(newBytes), MADV_HUGEPAGE);
        return moved;
    }
    void* other = Allocate(newBytes, newHuge);
    std::memcpy(other, block, std::min(oldBytes, newBytes));
    Free(block, oldBytes, oldHuge);
    return other;
}

void Free(void* block, std::size_t bytes, bool huge) {
    if (!block) {
        return;
    }
    if (huge) {
        ::munmap(block, Rounded(bytes));
    } else {
        std::free(block);
    }
}

} // namespace largemem
