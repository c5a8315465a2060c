// Text as a terminal may safely be shown it.
#include "tools/picture-info/Printable.h"

#include <cstdio>

namespace picture::info {

namespace {

// Copies text byte by byte, passing the bytes that could steer a terminal through one hex escaper
// and doubling backslashes. Other bytes, including the rest of UTF-8, go through unchanged.
void AppendEscaped(std::string& out, unsigned char byte) {
    // A backslash, an x, two digits and the closing NUL fill all five.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

} // namespace

std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F: 0xC2 then 0x80 to 0x9F.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) {
            AppendEscaped(out, byte);
            // The ++i consumes the second byte as well: C2 9B becomes \xc2\x9b.
            AppendEscaped(out, static_cast<unsigned char>(text[++i]));
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(out, byte);
        } else if (byte == '\\') {
            out += "\\\\";
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace picture::info
