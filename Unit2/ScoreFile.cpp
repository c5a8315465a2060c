// Reading the score file into the statistics table.
#include "ScoreFile.h"

#include "Exception.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kBufferBytes = std::size_t{64} << 10;
// The old platform's text reader took Ctrl-Z as the end of the file.
constexpr char kEndOfFileMark = 26;

[[noreturn]] void ThrowIoError(int error) {
    throw tk::Exception(QStringLiteral("I/O error %1").arg(error));
}

[[noreturn]] void ThrowOpenError(int error) {
    switch (error) {
    case ENOENT:
        throw tk::Exception(QStringLiteral("File not found"));
    case ENOTDIR:
        throw tk::Exception(QStringLiteral("Invalid filename"));
    case EMFILE:
    case ENFILE:
        throw tk::Exception(QStringLiteral("Too many open files"));
    case EACCES:
    case EPERM:
        throw tk::Exception(QStringLiteral("File access denied"));
    default:
        ThrowIoError(error);
    }
}

// A device or a FIFO could feed bytes for ever: only a regular file is read.
[[noreturn]] void ThrowNotRegular(const QString& path) {
    throw tk::Exception(QStringLiteral("Cannot open file \"%1\". Not a regular file").arg(path));
}

class OpenFile {
  public:
    OpenFile(const QByteArray& name, const QString& path) {
        // Non-blocking so that a FIFO put there after the check cannot stall start-up.
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) {
            ThrowOpenError(errno);
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            ThrowIoError(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            ThrowNotRegular(path);
        }
        // Others may read while we do, but a writer that takes the lock must wait.
        if (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
            ThrowIoError(errno);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Fd() const { return fd_; }
    void Close() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            ThrowIoError(errno);
        }
    }

  private:
    int fd_ = -1;
};

// The file through a buffer: the bytes in hand are [p, end).
class Input {
  public:
    explicit Input(int fd) : fd_(fd), buffer_(kBufferBytes) {}

    const char* p = nullptr;
    const char* end = nullptr;

    // Brings in the next bytes once those in hand are consumed; false at the end of the file.
    bool More() {
        if (atEnd_) {
            return false;
        }
        ssize_t n;
        do {
            n = ::read(fd_, buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            ThrowIoError(errno);
        }
        p = buffer_.data();
        end = p + n;
        if (const void* mark = std::memchr(p, kEndOfFileMark, std::size_t(n))) {
            end = static_cast<const char*>(mark);
        }
        atEnd_ = n == 0 || end != p + n;
        return p != end;
    }

  private:
    int fd_;
    std::vector<char> buffer_;
    bool atEnd_ = false;
};

// Skips bytes of 32 or less across lines, then reads a run of at most 32 others as a count.
// Empty when malformed; 0 at the end of the file.
std::optional<qint32> ReadInteger(Input& in) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while ((in.p = std::find_if_not(in.p, in.end, blank)) == in.end) {
        if (!in.More()) {
            return 0;
        }
    }
    char token[32];
    std::size_t length = 0;
    do {
        while (in.p != in.end && length < sizeof token && !blank(*in.p)) {
            token[length++] = *in.p++;
        }
    } while (in.p == in.end && length < sizeof token && in.More());
    return ParseScoreCount(std::string_view(token, length));
}

// Consumes bytes up to and including the next LF.
void SkipLine(Input& in) {
    for (;;) {
        if (const void* lf = std::memchr(in.p, '\n', std::size_t(in.end - in.p))) {
            in.p = static_cast<const char*>(lf) + 1;
            return;
        }
        in.p = in.end;
        if (!in.More()) {
            return;
        }
    }
}

std::optional<qint32> ReadCount(Input& in) {
    const std::optional<qint32> value = ReadInteger(in);
    SkipLine(in);
    return value;
}

// Pushes the rest of the line, CRs dropped, into the store and consumes its LF. False when the
// file ended first. Every byte scanned counts, kept or not, so that a line of nothing but CRs
// is refused as soon as a kept one would be.
bool ReadCell(Input& in, CellStore& store) {
    std::size_t scanned = 0;
    for (;;) {
        for (; in.p != in.end; ++in.p) {
            const char c = *in.p;
            if (c == '\n') {
                ++in.p;
                return true;
            }
            if (++scanned > store.Ceiling()) {
                store.GiveUp();
            }
            if (c != '\r') {
                store.Push(c);
            }
        }
        if (!in.More()) {
            return false;
        }
    }
}

// Reads `count` cell lines into the store, the first at place 0; stops at the end of the
// file, after which every cell is empty.
void ReadCells(Input& in, quint64 count, CellStore& store) {
    quint64 place = 0;
    while (place < count) {
        if (in.p == in.end && !in.More()) {
            return;
        }
        if (*in.p == '\n') {
            // Runs of empty lines, the bulk of a sparse table, keep nothing.
            const char* stop = in.p + std::min<quint64>(quint64(in.end - in.p), count - place);
            const char* text = std::find_if(in.p, stop, [](char c) { return c != '\n'; });
            place += quint64(text - in.p);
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

void WriteHeaders(ScoreTable& table) {
    const QStringList headers = ScoreHeaderTexts();
    for (qsizetype col = 0; col < headers.size(); ++col) {
        table.SetCell(col, 0, headers[col].toLatin1());
    }
}

void LoadFile(const QString& path, ScoreTable& table, std::size_t ceiling) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT) {
            return;
        }
    } else if (S_ISDIR(info.st_mode)) {
        return;
    } else if (!S_ISREG(info.st_mode)) {
        // Refused before opening: opening a device can do things of its own.
        ThrowNotRegular(path);
    }
    OpenFile file(name, path);
    Input in(file.Fd());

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
    CellStore store(ceiling);
    struct Keep {
        ScoreTable& table;
        CellStore& store;
        ~Keep() { table.SetCells(std::move(store)); }
    } keep{table, store};
    ReadCells(in, quint64(table.ColCount()) * quint64(table.RowCount()), store);
    file.Close();
}

} // namespace

QString ScoreFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tessaroll/highscores.dat");
}

QStringList ScoreHeaderTexts() {
    return {QStringLiteral("Picture Name"), QStringLiteral("Times Played"),
            QStringLiteral("Fastest Time"), QStringLiteral("Least Moves"),
            QStringLiteral("Avg. Time"),    QStringLiteral("Avg. Movies"),
            QStringLiteral("Total Time"),   QStringLiteral("Total Movies")};
}

void LoadScoreFile(const QString& path, ScoreTable& table, std::size_t ceiling) {
    try {
        LoadFile(path, table, ceiling);
    } catch (const std::bad_alloc&) {
        throw tk::Exception(QStringLiteral("Out of memory"));
    }
    WriteHeaders(table);
}

std::optional<qint32> ParseScoreCount(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    if (hex) {
        quint32 value = 0;
        int significant = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return std::nullopt;
            }
            if ((significant > 0 || digit != 0) && ++significant > 8) {
                return std::nullopt;
            }
            value = value * 16 + quint32(digit);
        }
        // The digits are a 32-bit pattern; a sign negates it with wrap-around.
        return static_cast<qint32>(negative ? 0u - value : value);
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > qint64{1} << 31) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return static_cast<qint32>(value);
}
