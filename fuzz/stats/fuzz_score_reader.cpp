// Fuzz target: any bytes as a score file must load or fail with a message, never misbehave.
#include "scores/NonEmptyCells.h"
#include "scores/ScoreFile.h"
#include "scores/ScoreTable.h"
#include "toolkit/Exception.h"
#include "toolkit/grid/GridLimits.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Loads path; false when the load failed, which it must do with a message.
bool Load(const QString& path, ScoreTable& table, const ScoreFileCeilings& ceilings) {
    try {
        LoadScoreFile(path, table, ceilings);
    } catch (const tk::Exception& e) {
        if (e.Message().isEmpty()) {
            std::abort();
        }
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path: an in-memory file gives it one without touching the disk.
    static const int fd = ::memfd_create("score", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size)) {
        std::abort();
    }
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);

    ScoreTable table;
    const bool loaded = Load(path, table, {});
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

    // Stopped at a ceiling of bytes read inside the file, the load keeps a beginning of what
    // the whole file gives: the same cells from the first on, the one cut short left out. It
    // loads the same when it did not need the bytes past the ceiling.
    ScoreFileCeilings ceilings;
    ceilings.scanned = size / 2;
    ScoreTable cut;
    const bool cutLoaded = Load(path, cut, ceilings);
    const CellStore& all = table.Cells();
    const CellStore& part = cut.Cells();
    if (part.CellCount() > all.CellCount() ||
        (cutLoaded && (!loaded || part.CellCount() != all.CellCount() ||
                       cut.ColCount() != table.ColCount() || cut.RowCount() != table.RowCount()))) {
        std::abort();
    }
    for (std::size_t i = 0; i < part.CellCount(); ++i) {
        if (part.PlaceOf(i) != all.PlaceOf(i) || part.TextOf(i) != all.TextOf(i)) {
            std::abort();
        }
    }
    return 0;
}
