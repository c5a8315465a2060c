// The time limit of a game, the time bar's arithmetic and the texts that end a game.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The limit of the next game in minutes: 1, 3 or 5.
extern std::int32_t Minutes;

inline constexpr int BarSteps = 60;

std::uint32_t LimitPeriod(std::int32_t minutes);
std::uint32_t TickPeriod(std::uint32_t limitPeriod);
std::int32_t ElapsedSeconds(std::int32_t bar);
std::string WinText(std::int32_t seconds, std::int32_t moves);
std::string LossText();

} // namespace core
