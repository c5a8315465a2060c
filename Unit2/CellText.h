// How a cell's bytes are shown: UTF-8 when they are valid UTF-8, else Windows-1252.
#pragma once

#include <QString>

#include <string_view>

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF, no sequence cut short).
bool IsUtf8(std::string_view bytes);

// The bytes as UTF-8 when utf8 is set, else as Windows-1252. A cell is judged on all its bytes
// and may be shown in part: utf8 comes from the whole cell.
QString DecodeCellText(std::string_view bytes, bool utf8);
QString DecodeCellText(std::string_view bytes);
