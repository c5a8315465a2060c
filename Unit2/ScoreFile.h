// Reading the score file into the statistics table.
#pragma once

#include "ScoreTable.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

// ~/.local/share/tessaroll/highscores.dat, following XDG_DATA_HOME.
QString ScoreFilePath();

// The texts of header cells (0, 0) to (7, 0).
QStringList ScoreHeaderTexts();

// Loads the file at path into table and then writes the header texts. No file, or a folder at
// the path, only writes the header texts. Throws tk::Exception with the user-facing message;
// the table then holds what had been set before the error, and the file is closed. Never
// writes the file.
void LoadScoreFile(const QString& path, ScoreTable& table);

// A count as the file spells it: an optional sign, then decimal digits or a hexadecimal
// prefix ($, x, X, 0x, 0X) and hex digits. Empty when malformed.
std::optional<qint32> ParseScoreCount(std::string_view text);
