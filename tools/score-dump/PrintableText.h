// A cell's text made safe to print on a terminal, for score-dump.
#pragma once

#include <QByteArray>

#include <string_view>

// The cell as the window shows it (UTF-8, else Windows-1252), in UTF-8, with each character a
// terminal could take as a command written as \xHH, HH its code point in hex: C0 controls but
// the tab, DEL and C1 controls. A backslash is written \\, so that no text reads as an escape.
QByteArray PrintableCellText(std::string_view bytes);
