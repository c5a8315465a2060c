// How a cell's bytes are shown: UTF-8 when they are valid UTF-8, else Windows-1252.
#pragma once

#include <QString>

#include <string_view>

QString DecodeCellText(std::string_view bytes);
