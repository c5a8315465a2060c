// The helper runs with its address space capped at 1 GiB, so an allocation larger than that fails
// there and the decoder reports a picture it cannot load. The fuzzer's allocator does the same,
// instead of ending the run at a size the helper never reaches.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}
