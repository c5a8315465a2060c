// Fuzz target: any bytes as a score file must load or fail with a message, never misbehave.
#include "Exception.h"
#include "GridLimits.h"
#include "NonEmptyCells.h"
#include "ScoreFile.h"
#include "ScoreTable.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path: an in-memory file gives it one without touching the disk.
    static const int fd = ::memfd_create("score", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size)) {
        std::abort();
    }
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);

    ScoreTable table;
    try {
        LoadScoreFile(path, table);
    } catch (const tk::Exception& e) {
        if (e.Message().isEmpty()) {
            std::abort();
        }
    }
    if (table.ColCount() < 1 || table.ColCount() > tk::kMaxGridColCount || table.RowCount() < 1) {
        std::abort();
    }
    // Every cell text is a piece of the file, and the walk sees no more cells than are stored.
    std::size_t seen = 0;
    std::size_t bytes = 0;
    ForEachNonEmptyCell(table, [&](qint64 col, qint64 row, std::string_view text) {
        if (col >= table.ColCount() || row >= table.RowCount()) {
            std::abort();
        }
        ++seen;
        if (row != 0 || col >= 8) {
            bytes += text.size();
        }
        (void)DecodeCellText(text);
    });
    if (bytes > size || seen > table.Cells().CellCount() + 8 ||
        table.Cells().StoredBytes() > table.Cells().Ceiling()) {
        std::abort();
    }
    (void)table.CellText(table.ColCount() - 1, table.RowCount() - 1);
    return 0;
}
