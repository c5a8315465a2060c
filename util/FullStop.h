// The default error box's one change to a message: a full stop added when the message's last
// character sorts after ".". Plain C++, for the tools that print what the box would show.
#pragma once

#include <string>

namespace util {

// last is the message's last UTF-16 unit or UTF-8 byte: beyond ASCII both sort after ".".
constexpr bool TakesFullStop(char32_t last) {
    return last > U'.';
}

inline std::string WithFullStop(std::string message) {
    if (!message.empty() && TakesFullStop(static_cast<unsigned char>(message.back()))) {
        message += '.';
    }
    return message;
}

} // namespace util
