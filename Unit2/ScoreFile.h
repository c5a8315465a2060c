// Reading the score file into the statistics table.
#pragma once

#include "ScoreTable.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <string_view>

// ~/.local/share/tessaroll/highscores.dat, following XDG_DATA_HOME.
QString ScoreFilePath();

// The texts of header cells (0, 0) to (7, 0).
QStringList ScoreHeaderTexts();

// Loads the file at path into table and then writes the header texts. No file, or a folder at
// the path, only writes the header texts. Throws tk::Exception with the user-facing message;
// the table then holds what had been set before the error, and the file is closed. Never
// writes the file. Cells that would take the stored bytes past ceiling fail the load with
// "Out of memory".
void LoadScoreFile(const QString& path, ScoreTable& table,
                   std::size_t ceiling = CellStore::kDefaultCeiling);

// A count as the file spells it: an optional sign, then decimal digits or a hexadecimal
// prefix ($, x, X, 0x, 0X) and hex digits. Empty when malformed.
std::optional<qint32> ParseScoreCount(std::string_view text);
