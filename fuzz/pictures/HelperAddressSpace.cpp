// The helper runs with its address space capped at 1 GiB, so an allocation larger than that fails
// there and the decoder reports a picture it cannot load. The fuzzer's allocator does the same,
// instead of ending the run at a size the helper never reaches.
#include <cstdlib>
#include <new>

extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

namespace {

constexpr std::size_t kHelperAddressSpace = std::size_t{1} << 30;

// The sanitizer's own operator new ends the run on any allocation it refuses; in the helper the
// same request throws std::bad_alloc, which the decoders catch or the helper answers as too large.
void* Allocate(std::size_t size) {
    if (size <= kHelperAddressSpace) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) {
            return memory;
        }
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return size <= kHelperAddressSpace ? std::malloc(size == 0 ? 1 : size) : nullptr;
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return size <= kHelperAddressSpace ? std::malloc(size == 0 ? 1 : size) : nullptr;
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
