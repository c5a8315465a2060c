// The time limit of a game, the time bar's arithmetic and the texts that end a game.
#include "core/TimeLimit.h"

namespace core {

std::uint32_t LimitPeriod(std::int32_t minutes) {
    return static_cast<std::uint32_t>(minutes) * 60000u;
}

std::uint32_t TickPeriod(std::uint32_t limitPeriod) {
    return limitPeriod / BarSteps;
}

std::int32_t ElapsedSeconds(std::int32_t minutes, std::int32_t bar) {
    return minutes * (BarSteps - bar);
}

std::string WinText(std::int32_t seconds, std::int32_t moves) {
    // A lone carriage return, no line feed: the message box breaks the line there.
    return "You have won in: " + std::to_string(seconds) +
           " seconds \rTotal of: " + std::to_string(moves) + " MOVEMENTS ";
}

std::string LossText() {
    return "You've Lost!";
}

} // namespace core
