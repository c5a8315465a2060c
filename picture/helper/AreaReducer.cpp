// Resizes a picture that arrives row by row to one target size by area averaging.
#include "AreaReducer.h"

#include <algorithm>
#include <new>

namespace picture::helper {

namespace {
// 257 rows of 255 still fit in 16 bits.
constexpr int kMaxPlainRows = 257;
} // namespace

// Coordinates are scaled so that every boundary is an integer: along an axis of source length S
// and target length T, source pixel i spans [i*T, (i+1)*T) and target pixel j spans [j*S, (j+1)*S).
// A weight is the length of an overlap, so each target pixel's weights add up to S.

AreaReducer::AreaReducer(QSize source, QSize target)
    : source_(source), target_(target), image_(target, QImage::Format_ARGB32_Premultiplied),
      accumulator_(static_cast<std::size_t>(source.width()) * 3, 0),
      plainSum_(accumulator_.size(), 0) {
    if (image_.isNull()) { // Qt's way of saying the allocation failed
        throw std::bad_alloc();
    }
    image_.fill(Qt::black);
    const long long sw = source.width(), tw = target.width();
    firstColumn_.resize(static_cast<std::size_t>(tw));
    columnCount_.resize(static_cast<std::size_t>(tw));
    weightStart_.resize(static_cast<std::size_t>(tw));
    for (long long j = 0; j < tw; ++j) {
        const long long lo = j * sw, hi = (j + 1) * sw;
        const long long first = lo / tw, last = (hi - 1) / tw;
        firstColumn_[static_cast<std::size_t>(j)] = static_cast<int>(first);
        columnCount_[static_cast<std::size_t>(j)] = static_cast<int>(last - first + 1);
        weightStart_[static_cast<std::size_t>(j)] = static_cast<int>(columnWeights_.size());
        for (long long i = first; i <= last; ++i) {
            const long long overlap = std::min(hi, (i + 1) * tw) - std::max(lo, i * tw);
            columnWeights_.push_back(static_cast<std::uint32_t>(overlap));
        }
    }
}

void AreaReducer::AddRow(const std::uint8_t* rgb) {
    const long long sh = source_.height(), th = target_.height();
    if (sourceRow_ >= sh) {
        return;
    }
    const long long lo = sourceRow_ * th, hi = lo + th;
    const std::size_t n = accumulator_.size();
    std::uint32_t* acc = accumulator_.data();
    while (targetRow_ < th) {
        const long long rowLo = targetRow_ * sh, rowHi = rowLo + sh;
        const long long overlap = std::min(hi, rowHi) - std::max(lo, rowLo);
        if (overlap == th && plainRows_ < kMaxPlainRows) {
            // The hot loop of a large photo: kept simple so the compiler vectorises it.
            std::uint16_t* plain = plainSum_.data();
            for (std::size_t i = 0; i < n; ++i) {
                plain[i] = static_cast<std::uint16_t>(plain[i] + rgb[i]);
            }
            ++plainRows_;
        } else if (overlap > 0) {
            const auto w = static_cast<std::uint32_t>(overlap);
            for (std::size_t i = 0; i < n; ++i) {
                acc[i] += w * rgb[i];
            }
        }
        if (rowHi > hi) {
            break;
        }
        FinishRow();
    }
    ++sourceRow_;
}

void AreaReducer::FoldPlainRows() {
    const auto w = static_cast<std::uint32_t>(target_.height());
    std::uint32_t* acc = accumulator_.data();
    std::uint16_t* plain = plainSum_.data();
    for (std::size_t i = 0, n = accumulator_.size(); i < n; ++i) {
        acc[i] += w * plain[i];
        plain[i] = 0;
    }
    plainRows_ = 0;
}

void AreaReducer::FinishRow() {
    if (plainRows_ > 0) {
        FoldPlainRows();
    }
    // A target pixel's weights add up to source height (rows) times source width (columns).
    const std::uint64_t total =
        static_cast<std::uint64_t>(source_.height()) * static_cast<std::uint64_t>(source_.width());
    auto* out = reinterpret_cast<QRgb*>(image_.scanLine(targetRow_));
    const std::uint32_t* acc = accumulator_.data();
    for (int j = 0; j < target_.width(); ++j) {
        std::uint64_t r = 0, g = 0, b = 0;
        const std::uint32_t* w = columnWeights_.data() + weightStart_[static_cast<std::size_t>(j)];
        const std::uint32_t* px =
            acc + static_cast<std::size_t>(firstColumn_[static_cast<std::size_t>(j)]) * 3;
        for (int k = 0; k < columnCount_[static_cast<std::size_t>(j)]; ++k, px += 3) {
            r += static_cast<std::uint64_t>(w[k]) * px[0];
            g += static_cast<std::uint64_t>(w[k]) * px[1];
            b += static_cast<std::uint64_t>(w[k]) * px[2];
        }
        out[j] = qRgb(static_cast<int>((r + total / 2) / total),
                      static_cast<int>((g + total / 2) / total),
                      static_cast<int>((b + total / 2) / total));
    }
    std::fill(accumulator_.begin(), accumulator_.end(), 0u);
    ++targetRow_;
}

QImage AreaReducer::Take() {
    return std::move(image_);
}

} // namespace picture::helper
