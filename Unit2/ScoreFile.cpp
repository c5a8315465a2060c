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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Reads the file a piece at a time so the bytes are scanned while still in the cache.
constexpr std::size_t kPiece = std::size_t{1} << 18;
// The first allocation follows the file's size, up to this; more grows by doubling.
constexpr std::size_t kFirstRoomCap = std::size_t{256} << 20;
// The old platform's text reader took Ctrl-Z as the end of the file.
constexpr char kEndOfFileMark = 26;

// The first LF in [p, end), or end.
inline const char* NextLf(const char* p, const char* end) {
#if defined(__SSE2__)
    // Lines are short: an inline 16-byte probe beats a library call per line.
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))) {
            return p + __builtin_ctz(unsigned(mask));
        }
    }
    for (; p != end; ++p) {
        if (*p == '\n') {
            return p;
        }
    }
    return end;
#else
    const void* found = std::memchr(p, '\n', std::size_t(end - p));
    return found ? static_cast<const char*>(found) : end;
#endif
}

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

class OpenFile {
  public:
    explicit OpenFile(const QByteArray& path) {
        // Non-blocking so a FIFO at the path cannot stall start-up; no effect on a plain file.
        fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) {
            ThrowOpenError(errno);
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
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            ThrowIoError(errno);
        }
    }

  private:
    int fd_ = -1;
};

// Pulls the file's bytes into the store as the parse needs them.
class Reader {
  public:
    Reader(int fd, LineStore& store, std::size_t sizeHint) : fd_(fd), store_(store) {
        std::size_t got = 0;
        store_.Room(std::min(sizeHint + 1, kFirstRoomCap), got);
    }

    // Reads the next integer and the rest of its line. Empty when malformed; 0 at the end.
    std::optional<qint32> ReadCount() {
        const std::optional<qint32> value = ReadInteger();
        SkipLine();
        return value;
    }

    // Indexes up to `lines` lines from here; stops at the end of the file.
    void IndexLines(quint64 lines) {
        try {
            quint64 indexed = 0;
            bool open = false; // the last indexed line has not met its LF yet
            for (;;) {
                if (!open) {
                    if (indexed == lines || (pos_ == store_.Size() && !More())) {
                        break;
                    }
                    store_.AddLine(pos_);
                    ++indexed;
                    open = true;
                }
                const char* data = store_.Data();
                const char* end = data + store_.Size();
                // One pass over the bytes in hand: every LF closes a line, and the byte after
                // it opens the next while lines are wanted and bytes are there.
                bool closed = false;
                const char* p = IndexPiece(data, data + pos_, end, lines, indexed, closed);
                if (closed) {
                    pos_ = std::size_t(p - data);
                    open = false;
                }
                if (p == end) {
                    pos_ = store_.Size();
                    if (open && !More()) {
                        break;
                    }
                } else if (indexed == lines) {
                    open = false;
                }
                if (indexed == lines && !open) {
                    break;
                }
            }
        } catch (...) {
            // The lines indexed so far stay usable.
            store_.Finish(pos_);
            throw;
        }
        store_.Finish(pos_);
    }

  private:
    // Indexes the line that starts after each LF in [p, end) while fewer than `lines` are
    // indexed. Stops after the LF that closes the last wanted line, or after an LF that ends
    // the bytes in hand (closed is then true); else returns end, inside a line.
    const char* IndexPiece(const char* data, const char* p, const char* end, quint64 lines,
                           quint64& indexed, bool& closed) {
#if defined(__SSE2__)
        // Sixty-four bytes at a time: lines are short, so most blocks hold several LFs.
        const __m128i lf = _mm_set1_epi8('\n');
        const auto maskOf = [&lf](const char* at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            return static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))));
        };
        for (; end - p >= 64; p += 64) {
            std::uint64_t mask =
                maskOf(p) | maskOf(p + 16) << 16 | maskOf(p + 32) << 32 | maskOf(p + 48) << 48;
            while (mask != 0) {
                const char* next = p + __builtin_ctzll(mask) + 1;
                mask &= mask - 1;
                if (indexed == lines || next == end) {
                    closed = true;
                    return next;
                }
                store_.AddLine(std::size_t(next - data));
                ++indexed;
            }
        }
#endif
        while ((p = NextLf(p, end)) != end) {
            ++p;
            if (indexed == lines || p == end) {
                closed = true;
                return p;
            }
            store_.AddLine(std::size_t(p - data));
            ++indexed;
        }
        return end;
    }

    std::optional<qint32> ReadInteger() {
        for (;;) {
            const char* data = store_.Data();
            while (pos_ < store_.Size() && static_cast<unsigned char>(data[pos_]) <= 32) {
                ++pos_;
            }
            if (pos_ < store_.Size()) {
                break;
            }
            if (!More()) {
                return 0;
            }
        }
        const std::size_t start = pos_;
        for (;;) {
            const char* data = store_.Data();
            while (pos_ < store_.Size() && pos_ - start < 32 &&
                   static_cast<unsigned char>(data[pos_]) > 32) {
                ++pos_;
            }
            if (pos_ < store_.Size() || pos_ - start == 32 || !More()) {
                break;
            }
        }
        return ParseScoreCount(std::string_view(store_.Data() + start, pos_ - start));
    }

    void SkipLine() {
        for (;;) {
            const std::size_t size = store_.Size();
            const char* data = store_.Data();
            if (const void* lf = std::memchr(data + pos_, '\n', size - pos_)) {
                pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
                return;
            }
            pos_ = size;
            if (!More()) {
                return;
            }
        }
    }

    // Appends the next piece of the file; false at its end.
    bool More() {
        if (atEnd_) {
            return false;
        }
        std::size_t room = 0;
        char* into = store_.Room(1, room);
        room = std::min(room, kPiece);
        ssize_t n;
        do {
            n = ::read(fd_, into, room);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            ThrowIoError(errno);
        }
        if (n == 0) {
            atEnd_ = true;
            return false;
        }
        if (const void* mark = std::memchr(into, kEndOfFileMark, std::size_t(n))) {
            n = static_cast<const char*>(mark) - into;
            atEnd_ = true;
        }
        store_.Commit(std::size_t(n));
        return n > 0;
    }

    int fd_;
    LineStore& store_;
    std::size_t pos_ = 0;
    bool atEnd_ = false;
};

void WriteHeaders(ScoreTable& table) {
    const QStringList headers = ScoreHeaderTexts();
    for (qsizetype col = 0; col < headers.size(); ++col) {
        table.SetCell(col, 0, headers[col].toLatin1());
    }
}

void LoadFile(const QByteArray& path, ScoreTable& table) {
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 ? S_ISDIR(info.st_mode) : errno == ENOENT) {
        return;
    }
    OpenFile file(path);
    if (::fstat(file.Fd(), &info) != 0) {
        ThrowIoError(errno);
    }
    LineStore store;
    Reader reader(file.Fd(), store, S_ISREG(info.st_mode) ? std::size_t(info.st_size) : 0);

    const std::optional<qint32> cols = reader.ReadCount();
    if (!cols) {
        throw tk::Exception(QStringLiteral("Invalid numeric input"));
    }
    table.SetColCount(*cols);
    const std::optional<qint32> rows = reader.ReadCount();
    if (!rows) {
        throw tk::Exception(QStringLiteral("Invalid numeric input"));
    }
    table.SetRowCount(*rows);

    // Cells already read stay in the table if reading fails further on.
    struct Keep {
        ScoreTable& table;
        LineStore& store;
        ~Keep() { table.SetLines(std::move(store)); }
    } keep{table, store};
    reader.IndexLines(quint64(table.ColCount()) * quint64(table.RowCount()));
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

void LoadScoreFile(const QString& path, ScoreTable& table) {
    try {
        LoadFile(QFile::encodeName(path), table);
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
