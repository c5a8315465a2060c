// The time limit of a game, the time bar's arithmetic and the texts that end a game.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The time bar's steps; one step stands for the limit's minutes in seconds.
inline constexpr int BarSteps = 60;

std::uint32_t LimitPeriod(std::int32_t minutes);
std::uint32_t TickPeriod(std::uint32_t limitPeriod);
// The seconds a win reports with the time bar at bar: ticks counted, not time measured.
std::int32_t ElapsedSeconds(std::int32_t minutes, std::int32_t bar);
std::string WinText(std::int32_t seconds, std::int32_t moves);
std::string LossText();

} // namespace core
