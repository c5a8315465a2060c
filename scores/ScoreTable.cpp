// The statistics table: its counts, the texts of the file's non-empty cells in one buffer with a
// sorted table of where each is, and the window's header texts over row 0.
#include "scores/ScoreTable.h"

#include "toolkit/Exception.h"

#include <QStringDecoder>

#include <algorithm>
#include <new>

void CellStore::Reserve(std::uint64_t bytes, std::uint64_t cells) {
    // A kept cell has at least one byte, and a line end unless it is the last.
    const std::uint64_t entries =
        std::min({cells, (bytes + 1) / 2, std::uint64_t{ceiling_ / (kEntryBytes + 1)}});
    text_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, ceiling_)));
    entries_.reserve(static_cast<std::size_t>(entries));
}

void CellStore::EndCell(std::uint64_t place) {
    if (text_.size() == cellStart_) {
        return;
    }
    try {
        entries_.push_back({place, cellStart_});
    } catch (const std::bad_alloc&) {
        GiveUp();
    }
    cellStart_ = text_.size();
}

void CellStore::GiveUp() {
    text_.resize(cellStart_);
    throw std::bad_alloc();
}

std::string_view CellStore::TextOf(std::size_t i) const {
    const std::size_t end = i + 1 < entries_.size() ? entries_[i + 1].offset : cellStart_;
    return std::string_view{text_}.substr(entries_[i].offset, end - entries_[i].offset);
}

std::string_view CellStore::At(std::uint64_t place) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), place,
                                     [](const Entry& e, std::uint64_t p) { return e.place < p; });
    if (it == entries_.end() || it->place != place) {
        return {};
    }
    return TextOf(static_cast<std::size_t>(it - entries_.begin()));
}

void ScoreTable::SetColCount(qint64 count) {
    tk::CheckGridColCount(count);
    colCount_ = std::max<qint64>(count, 1);
}

void ScoreTable::SetRowCount(qint64 count) {
    rowCount_ = std::max<qint64>(count, 1);
}

std::string_view ScoreTable::CellText(qint64 col, qint64 row) const {
    if (IsHeader(col, row)) {
        return kHeaders[col];
    }
    if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) {
        return {};
    }
    return cells_.At(static_cast<quint64>(col) * static_cast<quint64>(rowCount_) +
                     static_cast<quint64>(row));
}

namespace {

// 0x80 to 0x9F of Windows-1252; the five unassigned bytes keep their C1 code points, as
// Windows itself maps them. Every other byte is its Latin-1 code point.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kHigh1252[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace

QString DecodeCellText(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!view.isValidUtf8()) {
        return FromWindows1252(bytes);
    }
    // A byte-order mark inside a cell is text like any other, so it is kept.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    return decoder.decode(view);
}
