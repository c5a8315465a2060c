// score-dump: loads a score file as the statistics window does and prints the table it gets.
#include "scores/NonEmptyCells.h"
#include "scores/ScoreFile.h"
#include "scores/ScoreTable.h"
#include "toolkit/Exception.h"
#include "tools/score-dump/PrintableText.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace {

// Reads the arguments, loads the file into a table and prints its column and row counts, then one
// line per non-empty cell unless only counts are wanted. A load failure does not stop the output:
// its text is kept and printed last, after what the table holds.
int Usage() {
    std::fputs("usage: score-dump [--counts-only] FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool countsOnly = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--counts-only") == 0) {
            countsOnly = true;
        } else if (!path) {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (!path) {
        return Usage();
    }

    // Static because stdout goes on using it until the stream is closed at exit, after main's
    // locals are gone.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    ScoreTable table;
    QString error;
    try {
        LoadScoreFile(QString::fromLocal8Bit(path), table);
    } catch (const tk::Exception& e) {
        error = e.Message();
    }

    std::printf("%lld\t%lld\n", static_cast<long long>(table.ColCount()),
                static_cast<long long>(table.RowCount()));
    if (!countsOnly) {
        ForEachNonEmptyCell(table, [](qint64 col, qint64 row, std::string_view text) {
            std::printf("%lld\t%lld\t", static_cast<long long>(col), static_cast<long long>(row));
            // A hostile file's escape sequences must not reach the terminal.
            const QByteArray shown = PrintableCellText(text);
            // Line breaks in a cell arrive escaped, so each cell keeps to one line; tabs do not,
            // so only the first two tabs separate fields.
            std::fwrite(shown.constData(), 1, static_cast<std::size_t>(shown.size()), stdout);
            std::fputc('\n', stdout);
        });
    }
    if (!error.isNull()) {
        std::printf("error\t%s\n", error.toUtf8().constData());
    }
    // Flushing first lets a failed write of buffered output turn the status to 1, as a load error
    // does.
    return std::fflush(stdout) == 0 && error.isNull() ? 0 : 1;
}
