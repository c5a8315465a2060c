// Text as a terminal may safely be shown it: a file's name can hold any byte but '/' and NUL, and
// control characters in it would be taken as the terminal's commands.
#pragma once

#include <string>

namespace picture::info {

// text with every C0 control character, DEL and every C1 control character in UTF-8 written as
// \xHH (one per byte), and a backslash as \\ so that no escape is ambiguous.
std::string Printable(const std::string& text);

} // namespace picture::info
