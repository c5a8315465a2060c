// The game's pseudo-random generator: seeded once, drawn for the scramble.
#include "Random.h"

#include <chrono>
#include <random>

namespace core {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}
} // namespace

void SeedRandom(std::uint32_t seed) {
    Generator().seed(seed);
}

int RandomBelow(int bound) {
    // Rejection sampling rather than std::uniform_int_distribution, whose output differs
    // between standard libraries: a seed must replay the same game everywhere.
    const auto range = static_cast<std::uint32_t>(bound);
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % range + 1) % range;
    std::uint32_t value;
    do {
        value = Generator()();
    } while (value > limit);
    return static_cast<int>(value % range);
}

std::uint32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks);
}

} // namespace core
