// Reading the score file into the statistics table.
#include "scores/ScoreFile.h"

#include "toolkit/Exception.h"
#include "util/ReadOnlyFile.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The old platform's text reader took Ctrl-Z as the end of the file.
constexpr char kEndOfFileMark = 26;

[[noreturn]] void ThrowIoError(int error) {
    throw tk::Exception(QStringLiteral("I/O error %1").arg(error));
}

[[noreturn]] void ThrowOpenError(int error) {
    const char* text = error == ENOENT                      ? "File not found"
                       : error == ENOTDIR                   ? "Invalid filename"
                       : error == EMFILE || error == ENFILE ? "Too many open files"
                       : error == EACCES || error == EPERM  ? "File access denied"
                                                            : nullptr;
    if (text == nullptr) {
        ThrowIoError(error);
    }
    throw tk::Exception(QString::fromLatin1(text));
}

// A count as the file spells it: an optional sign, then decimal digits or a hexadecimal
// prefix ($, x, X, 0x, 0X) and at most 8 significant hex digits, a 32-bit pattern.
std::optional<qint32> ParseCount(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.remove_prefix(1);
    }
    int base = 10;
    for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"}) {
        if (text.substr(0, prefix.size()) == prefix) {
            base = 16;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    quint64 value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || stop != end || error != std::errc() || text[0] == '-' ||
        value > (base == 16 ? 0xFFFFFFFFu
                 : negative ? 0x80000000u
                            : 0x7FFFFFFFu)) {
        return std::nullopt;
    }
    // A sign negates the pattern with wrap-around.
    return static_cast<qint32>(static_cast<quint32>(negative ? 0u - value : value));
}

// The file through a buffer: the bytes in hand are [p, end). At most `ceiling` bytes are read;
// needing one more of a file that goes on throws std::bad_alloc.
class Input {
  public:
    Input(int fd, std::uint64_t ceiling)
        : fd_(fd), room_(ceiling), buffer_(std::size_t{64} << 10) {}

    const char* p = nullptr;
    const char* end = nullptr;

    // Brings in the next bytes once those in hand are consumed; false at the end of the file.
    bool More() {
        p = end = buffer_.data();
        if (atEnd_) {
            return false;
        }
        // At the ceiling, one byte more tells a file that ends there from one that goes on.
        const auto want =
            static_cast<std::size_t>(std::clamp<std::uint64_t>(room_, 1, buffer_.size()));
        ssize_t n = 0;
        while ((n = ::read(fd_, buffer_.data(), want)) < 0) {
            if (errno != EINTR) {
                ThrowIoError(errno);
            }
        }
        if (n == 0) {
            atEnd_ = true;
            return false;
        }
        if (room_ == 0 && buffer_[0] != kEndOfFileMark) {
            throw std::bad_alloc();
        }
        room_ -= std::min<std::uint64_t>(room_, static_cast<std::uint64_t>(n));
        end = p + n;
        if (const void* mark = std::memchr(p, kEndOfFileMark, static_cast<std::size_t>(n))) {
            end = static_cast<const char*>(mark);
            atEnd_ = true;
        }
        return p != end;
    }

  private:
    int fd_;
    // Bytes that may still be read.
    std::uint64_t room_;
    std::vector<char> buffer_;
    bool atEnd_ = false;
};

// Skips bytes of 32 or less across lines, reads a run of at most 32 others as a count, and
// skips the rest of its line. Empty when malformed; 0 at the end of the file.
std::optional<qint32> ReadCount(Input& in) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    char token[32];
    std::size_t length = 0;
    while ((in.p = std::find_if_not(in.p, in.end, blank)) == in.end && in.More()) {
    }
    while (length < sizeof token && (in.p != in.end || in.More()) && !blank(*in.p)) {
        token[length++] = *in.p++;
    }
    const void* lf = nullptr;
    while (((lf = std::memchr(in.p, '\n', static_cast<std::size_t>(in.end - in.p))) == nullptr) &&
           in.More()) {
    }
    in.p = lf != nullptr ? static_cast<const char*>(lf) + 1 : in.end;
    return length == 0 ? 0 : ParseCount(std::string_view(token, length));
}

// Pushes the rest of the line, CRs dropped, into the store and consumes its LF. False when the
// file ended first. Every byte scanned counts, kept or not, so that a line of nothing but CRs
// is refused as soon as a kept one would be.
bool ReadCell(Input& in, CellStore& store) {
    std::size_t scanned = 0;
    do {
        for (; in.p != in.end; ++in.p) {
            if (*in.p == '\n') {
                ++in.p;
                return true;
            }
            if (++scanned > store.Ceiling()) {
                store.GiveUp();
            }
            if (*in.p != '\r') {
                store.Push(*in.p);
            }
        }
    } while (in.More());
    return false;
}

// Reads `count` cell lines into the store, the first at place 0; stops at the end of the
// file, after which every cell is empty.
void ReadEachCell(Input& in, quint64 count, CellStore& store) {
    for (quint64 place = 0; place < count && (in.p != in.end || in.More());) {
        if (*in.p == '\n') {
            // Runs of empty lines, the bulk of a sparse table, keep nothing.
            const char* stop =
                in.p + std::min<quint64>(static_cast<quint64>(in.end - in.p), count - place);
            const char* text = std::find_if(in.p, stop, [](char c) { return c != '\n'; });
            place += static_cast<quint64>(text - in.p);
            in.p = text;
            continue;
        }
        const bool more = ReadCell(in, store);
        store.EndCell(place++);
        if (!more) {
            return;
        }
    }
}

// As ReadEachCell; past a ceiling only the cells ended before stay.
void ReadCells(Input& in, quint64 count, CellStore& store) {
    try {
        ReadEachCell(in, count, store);
    } catch (const std::bad_alloc&) {
        // Past the ceiling of bytes read, or out of memory: the unfinished cell goes too.
        store.GiveUp();
    }
}

void LoadFile(const QString& path, ScoreTable& table, const ScoreFileCeilings& ceilings) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    const bool found = ::stat(name.constData(), &info) == 0;
    if (found ? S_ISDIR(info.st_mode) : errno == ENOENT) {
        return;
    }
    // A device or a FIFO could feed bytes for ever, or block: only a regular file is read, and
    // the others are not even opened. Opening does not block should one appear meanwhile.
    const auto notRegular = [&path] {
        return tk::Exception(
            QStringLiteral("Cannot open file \"%1\". Not a regular file").arg(path));
    };
    if (found && !S_ISREG(info.st_mode)) {
        throw notRegular();
    }
    const util::ReadOnlyFile file(name.constData());
    if (!file.IsOpen()) {
        ThrowOpenError(file.Error());
    }
    if (file.Type() != S_IFREG) {
        throw notRegular();
    }
    // Others may read while we do, but a writer that takes the lock must wait.
    if (::flock(file.Descriptor(), LOCK_SH | LOCK_NB) != 0) {
        ThrowIoError(errno);
    }
    struct stat opened = {};
    if (::fstat(file.Descriptor(), &opened) != 0) {
        ThrowIoError(errno);
    }
    Input in(file.Descriptor(), ceilings.scanned);

    const std::optional<qint32> cols = ReadCount(in);
    if (!cols) {
        throw tk::Exception(QStringLiteral("Invalid numeric input"));
    }
    table.SetColCount(*cols);
    const std::optional<qint32> rows = ReadCount(in);
    if (!rows) {
        throw tk::Exception(QStringLiteral("Invalid numeric input"));
    }
    table.SetRowCount(*rows);

    // Cells already read stay in the table if reading fails further on.
    const quint64 cells =
        static_cast<quint64>(table.ColCount()) * static_cast<quint64>(table.RowCount());
    CellStore store(ceilings.kept);
    // No more is kept than is read: the file as it was opened, the ceiling at most. A file that
    // grows meanwhile only costs a copy.
    store.Reserve(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(opened.st_size), ceilings.scanned),
        cells);
    struct Keep {
        ScoreTable& table;
        CellStore& store;
        ~Keep() { table.SetCells(std::move(store)); }
    } keep{table, store};
    ReadCells(in, cells, store);
}

} // namespace

QString ScoreFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tessaroll/highscores.dat");
}

void LoadScoreFile(const QString& path, ScoreTable& table, const ScoreFileCeilings& ceilings) {
    try {
        LoadFile(path, table, ceilings);
    } catch (const std::bad_alloc&) {
        throw tk::Exception(QStringLiteral("Out of memory"));
    }
    table.WriteHeaders();
}
