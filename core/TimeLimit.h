// The time limit of a game, the time bar's arithmetic and the texts that end a game.
#pragma once

#include <cstdint>
#include <string>

namespace core {

inline constexpr int BarSteps = 60;

std::uint32_t LimitPeriod(std::int32_t minutes);
std::uint32_t TickPeriod(std::uint32_t limitPeriod);
std::string WinText(std::int32_t seconds, std::int32_t moves);
std::string LossText();

} // namespace core
