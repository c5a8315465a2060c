// The scramble's pseudo-random generator: seeded once, drawn for every scramble.
#include "core/Random.h"

#include <chrono>

namespace core {

int Random::Below(int bound) {
    // Rejection sampling rather than std::uniform_int_distribution, whose output differs
    // between standard libraries: a seed must replay the same game everywhere.
    const auto range = static_cast<std::uint32_t>(bound);
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % range + 1) % range;
    std::uint32_t value;
    do {
        value = generator_();
    } while (value > limit);
    return static_cast<int>(value % range);
}

std::uint32_t Random::ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks);
}

} // namespace core
