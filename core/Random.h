// The scramble's pseudo-random generator: seeded once, drawn for every scramble.
#pragma once

#include <cstdint>
#include <random>

namespace core {

class Random {
  public:
    void Seed(std::uint32_t seed) { generator_.seed(seed); }
    // A uniform value 0 .. bound-1, the same for a given seed on every compiler.
    int Below(int bound);
    // The seed the program uses: the low 32 bits of the monotonic high-resolution clock.
    static std::uint32_t ClockSeed();

  private:
    std::mt19937 generator_;
};

} // namespace core
