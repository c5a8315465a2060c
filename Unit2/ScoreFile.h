// Reading the score file into the statistics table.
#pragma once

#include "ScoreTable.h"

#include <QString>

#include <cstddef>

// ~/.local/share/tessaroll/highscores.dat, following XDG_DATA_HOME.
QString ScoreFilePath();

// Loads the file at path into table and then writes the header texts. No file, or a folder at
// the path, only writes the header texts. Throws tk::Exception with the user-facing message;
// the table then holds what had been set before the error, and the file is closed. Never
// writes the file. Past the ceiling (kept text, or one line scanned) it fails with
// "Out of memory".
void LoadScoreFile(const QString& path, ScoreTable& table,
                   std::size_t ceiling = CellStore::kDefaultCeiling);
