// The game's pseudo-random generator: seeded once, drawn for the scramble.
#pragma once

#include <cstdint>

namespace core {

void SeedRandom(std::uint32_t seed);
// A uniform value 0 .. bound-1, the same for a given seed on every compiler.
int RandomBelow(int bound);
// The seed the program uses: the low 32 bits of the monotonic high-resolution clock.
std::uint32_t ClockSeed();

} // namespace core
