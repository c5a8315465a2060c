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
#include <memory>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The file is read a piece at a time; only the cells' own bytes are kept.
constexpr std::size_t kPiece = std::size_t{1} << 18;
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

// The file's bytes a piece at a time. A hole of a sparse file comes as a count of zero bytes,
// never read, so that gigabytes of them are passed over at once.
class Input {
  public:
    Input(int fd, bool regular) : fd_(fd), holes_(regular), piece_(new char[kPiece]) {}

    // The bytes in hand, [Begin(), End()); Take(p) consumes up to p.
    const char* Begin() const { return piece_.get() + pos_; }
    const char* End() const { return piece_.get() + end_; }
    void Take(const char* p) { pos_ = std::size_t(p - piece_.get()); }
    // Zero bytes of a hole, in hand once the bytes before them are consumed.
    std::uint64_t Zeros() const { return zeros_; }
    void TakeZeros() { zeros_ = 0; }

    // Brings in more once everything in hand is consumed; false at the end of the file.
    bool More() {
        if (atEnd_) {
            return false;
        }
        pos_ = end_ = 0;
        if (holes_ && offset_ >= dataEnd_ && !FindData()) {
            return true; // a hole is in hand
        }
        std::size_t want = kPiece;
        if (holes_) {
            want = std::size_t(std::min<std::uint64_t>(want, dataEnd_ - offset_));
        }
        ssize_t n;
        do {
            n = ::read(fd_, piece_.get(), want);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            ThrowIoError(errno);
        }
        if (n == 0) {
            atEnd_ = true;
            return false;
        }
        offset_ += std::uint64_t(n);
        end_ = std::size_t(n);
        if (const void* mark = std::memchr(piece_.get(), kEndOfFileMark, end_)) {
            end_ = std::size_t(static_cast<const char*>(mark) - piece_.get());
            atEnd_ = true;
            return end_ > 0;
        }
        return true;
    }

  private:
    // Looks at the file from the current offset: false when a hole starts there (its zeros
    // are then in hand and the offset is after it), true when data does (dataEnd_ is then
    // where it ends). A file without hole lookups is read plainly from then on.
    bool FindData() {
        const off_t here = off_t(offset_);
        const off_t data = ::lseek(fd_, here, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            // Nothing but a hole up to the end, or already at the end.
            const off_t size = ::lseek(fd_, 0, SEEK_END);
            if (size > here) {
                return Hole(size);
            }
            (void)::lseek(fd_, here, SEEK_SET);
            dataEnd_ = std::numeric_limits<std::uint64_t>::max();
            return true;
        }
        if (data < 0) {
            holes_ = false;
            (void)::lseek(fd_, here, SEEK_SET);
            return true;
        }
        if (data > here) {
            return Hole(data);
        }
        const off_t hole = ::lseek(fd_, here, SEEK_HOLE);
        (void)::lseek(fd_, here, SEEK_SET);
        if (hole <= here) {
            holes_ = false;
            return true;
        }
        dataEnd_ = std::uint64_t(hole);
        return true;
    }

    bool Hole(off_t end) {
        zeros_ = std::uint64_t(end) - offset_;
        offset_ = std::uint64_t(end);
        dataEnd_ = offset_;
        if (::lseek(fd_, end, SEEK_SET) < 0) {
            ThrowIoError(errno);
        }
        return false;
    }

    int fd_;
    bool holes_;
    std::unique_ptr<char[]> piece_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t zeros_ = 0;
    // The file offset after the bytes in hand, and where the data there ends.
    std::uint64_t offset_ = 0;
    std::uint64_t dataEnd_ = 0;
    bool atEnd_ = false;
};

// The score file's grammar over the input: counts, line ends, cell lines.
class Reader {
  public:
    explicit Reader(Input& in) : in_(in) {}

    // Reads the next integer and the rest of its line. Empty when malformed; 0 at the end.
    std::optional<qint32> ReadCount() {
        const std::optional<qint32> value = ReadInteger();
        SkipLine();
        return value;
    }

    // Reads `count` cell lines into the store, the first at place 0; stops at the end of the
    // file, after which every cell is empty. Empty lines leave nothing in the store.
    void ReadCells(quint64 count, CellStore& store) {
        quint64 place = 0;
        while (place < count) {
            // Runs of empty lines, the bulk of a sparse table, cost a compare a line.
            const char* p = in_.Begin();
            const char* end = in_.End();
#if defined(__SSE2__)
            const __m128i newline = _mm_set1_epi8('\n');
            while (end - p >= 16 && count - place >= 16 &&
                   _mm_movemask_epi8(_mm_cmpeq_epi8(
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), newline)) == 0xFFFF) {
                p += 16;
                place += 16;
            }
#endif
            while (p != end && *p == '\n' && place < count) {
                ++p;
                ++place;
            }
#if defined(__SSE2__)
            // Sixty-four bytes at a time while they hold no CR: each LF ends a cell.
            const __m128i lfs = _mm_set1_epi8('\n');
            const __m128i crs = _mm_set1_epi8('\r');
            const auto maskOf = [](const char* at, __m128i byte) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                return static_cast<std::uint64_t>(
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, byte))));
            };
            for (const char* block = p; end - block >= 64 && place < count; block += 64) {
                if (maskOf(block, crs) | maskOf(block + 16, crs) | maskOf(block + 32, crs) |
                    maskOf(block + 48, crs)) {
                    break;
                }
                std::uint64_t lf = maskOf(block, lfs) | maskOf(block + 16, lfs) << 16 |
                                   maskOf(block + 32, lfs) << 32 | maskOf(block + 48, lfs) << 48;
                for (; lf != 0 && place < count; lf &= lf - 1) {
                    const char* at = block + __builtin_ctzll(lf);
                    store.AddCell(p, std::size_t(at - p), place++);
                    p = at + 1;
                }
            }
#endif
            // Whole lines in hand without a CR: one copy each.
            while (place < count && p != end && *p != '\n') {
                const void* lf = std::memchr(p, '\n', std::size_t(end - p));
                if (!lf) {
                    break;
                }
                const auto length = std::size_t(static_cast<const char*>(lf) - p);
                if (std::memchr(p, '\r', length)) {
                    break;
                }
                store.AddCell(p, length, place++);
                p = static_cast<const char*>(lf) + 1;
                while (p != end && *p == '\n' && place < count) {
                    ++p;
                    ++place;
                }
            }
            in_.Take(p);
            if (place == count) {
                return;
            }
            if (p == end && in_.Zeros() == 0) {
                if (!in_.More()) {
                    return;
                }
                continue;
            }
            const bool more = ReadCell(store);
            store.EndCell(place++);
            if (!more) {
                return;
            }
        }
    }

  private:
    // Appends the rest of the line, CRs dropped, and consumes its LF. False when the file
    // ended first.
    bool ReadCell(CellStore& store) {
        for (;;) {
            const char* p = in_.Begin();
            const char* end = in_.End();
            const void* found = std::memchr(p, '\n', std::size_t(end - p));
            const char* stop = found ? static_cast<const char*>(found) : end;
            // A CR before the LF belongs to the line end, and a lone CR is dropped.
            while (const void* cr = std::memchr(p, '\r', std::size_t(stop - p))) {
                store.Append(p, std::size_t(static_cast<const char*>(cr) - p));
                p = static_cast<const char*>(cr) + 1;
            }
            store.Append(p, std::size_t(stop - p));
            if (found) {
                in_.Take(stop + 1);
                return true;
            }
            in_.Take(end);
            if (in_.Zeros() > 0) {
                // The store refuses a run past its ceiling before taking any memory for it.
                store.AppendZeros(in_.Zeros());
                in_.TakeZeros();
            } else if (!in_.More()) {
                return false;
            }
        }
    }

    std::optional<qint32> ReadInteger() {
        // Blanks, control bytes and holes before the integer are passed over, never kept.
        for (;;) {
            const char* p = in_.Begin();
            const char* end = in_.End();
#if defined(__SSE2__)
            // Sixteen bytes at a time while all are 32 or less.
            const __m128i blank = _mm_set1_epi8(32);
            while (end - p >= 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, blank), blank)) !=
                    0xFFFF) {
                    break;
                }
                p += 16;
            }
#endif
            while (p != end && static_cast<unsigned char>(*p) <= 32) {
                ++p;
            }
            in_.Take(p);
            if (p != end) {
                break;
            }
            if (in_.Zeros() > 0) {
                in_.TakeZeros();
            } else if (!in_.More()) {
                return 0;
            }
        }
        char token[32];
        std::size_t length = 0;
        for (;;) {
            const char* p = in_.Begin();
            const char* end = in_.End();
            while (p != end && length<sizeof token&& static_cast<unsigned char>(*p)> 32) {
                token[length++] = *p++;
            }
            in_.Take(p);
            // A hole's zero byte ends the run like any blank.
            if (p != end || length == sizeof token || in_.Zeros() > 0 || !in_.More()) {
                break;
            }
        }
        return ParseScoreCount(std::string_view(token, length));
    }

    void SkipLine() {
        for (;;) {
            const char* p = in_.Begin();
            const char* end = in_.End();
            if (const void* lf = std::memchr(p, '\n', std::size_t(end - p))) {
                in_.Take(static_cast<const char*>(lf) + 1);
                return;
            }
            in_.Take(end);
            if (in_.Zeros() > 0) {
                in_.TakeZeros();
            } else if (!in_.More()) {
                return;
            }
        }
    }

    Input& in_;
};

void WriteHeaders(ScoreTable& table) {
    const QStringList headers = ScoreHeaderTexts();
    for (qsizetype col = 0; col < headers.size(); ++col) {
        table.SetCell(col, 0, headers[col].toLatin1());
    }
}

void LoadFile(const QByteArray& path, ScoreTable& table, std::size_t ceiling) {
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 ? S_ISDIR(info.st_mode) : errno == ENOENT) {
        return;
    }
    OpenFile file(path);
    if (::fstat(file.Fd(), &info) != 0) {
        ThrowIoError(errno);
    }
    Input input(file.Fd(), S_ISREG(info.st_mode));
    Reader reader(input);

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
    CellStore store(ceiling);
    struct Keep {
        ScoreTable& table;
        CellStore& store;
        ~Keep() {
            store.Trim();
            table.SetCells(std::move(store));
        }
    } keep{table, store};
    // A plain file's cells take at most its size; one block of that size stays in place as it
    // fills, where growing by steps would move it off huge-page alignment.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        store.Reserve(std::size_t(info.st_size));
    }
    reader.ReadCells(quint64(table.ColCount()) * quint64(table.RowCount()), store);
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
        LoadFile(QFile::encodeName(path), table, ceiling);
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
