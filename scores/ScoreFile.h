// Reading the score file into the statistics table.
#pragma once

#include "scores/ScoreTable.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// ~/.local/share/tessaroll/highscores.dat, following XDG_DATA_HOME.
QString ScoreFilePath();

// What one load may cost, whatever the file. Real score files are kilobytes.
struct ScoreFileCeilings {
    // Kept text with its table entries, and any one cell line as it is scanned: the memory.
    std::size_t kept = CellStore::kDefaultCeiling;
    // Bytes read of the file, kept or skipped: the time. Skipped bytes cost no memory, so this
    // leaves a file at the kept ceiling three skipped bytes (line ends, CRs, empty cells,
    // blanks before a count) for each kept one, and is read in well under a second.
    std::uint64_t scanned = std::uint64_t{256} << 20;
};

// Loads the file at path into table and then writes the header texts. No file, or a folder at
// the path, only writes the header texts. Throws tk::Exception with the user-facing message;
// the table then holds what had been set before the error, and the file is closed. Never
// writes the file. Past a ceiling it fails with "Out of memory".
void LoadScoreFile(const QString& path, ScoreTable& table, const ScoreFileCeilings& ceilings = {});
