// Resizes a picture that arrives row by row to one target size by area averaging.
#include "picture/helper/AreaReducer.h"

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

AreaReducer::AreaReducer(Size source, Size target, Layout layout)
    : source_(source), target_(target), layout_(layout), channels_(BytesPerPixel(layout)),
      image_(target),
      accumulator_(static_cast<std::size_t>(source.width) * static_cast<std::size_t>(channels_), 0),
      plainSum_(accumulator_.size(), 0) {
    const long long sw = source.width, tw = target.width;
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

void AreaReducer::AddRow(const std::uint8_t* row) {
    const long long sh = source_.height, th = target_.height;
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
                plain[i] = static_cast<std::uint16_t>(plain[i] + row[i]);
            }
            ++plainRows_;
        } else if (overlap > 0) {
            const auto w = static_cast<std::uint32_t>(overlap);
            for (std::size_t i = 0; i < n; ++i) {
                acc[i] += w * row[i];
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
    const auto w = static_cast<std::uint32_t>(target_.height);
    std::uint32_t* acc = accumulator_.data();
    std::uint16_t* plain = plainSum_.data();
    for (std::size_t i = 0, n = accumulator_.size(); i < n; ++i) {
        acc[i] += w * plain[i];
        plain[i] = 0;
    }
    plainRows_ = 0;
}

namespace {

// round(sum / total) without a division per channel: the reciprocal's guess is off by one at most.
class Divider {
  public:
    explicit Divider(std::uint64_t total)
        : total_(total), inverse_(1.0 / static_cast<double>(total)) {}
    std::uint8_t Mean(std::uint64_t sum) const {
        const std::uint64_t half = sum + total_ / 2;
        auto q = static_cast<std::uint64_t>(static_cast<double>(half) * inverse_);
        if (q * total_ > half) {
            --q;
        } else if ((q + 1) * total_ <= half) {
            ++q;
        }
        return static_cast<std::uint8_t>(q);
    }

  private:
    std::uint64_t total_;
    double inverse_;
};

} // namespace

template <int Channels> void AreaReducer::FinishRowOf() {
    // A target pixel's weights add up to source height (rows) times source width (columns).
    const Divider divider(static_cast<std::uint64_t>(source_.height) *
                          static_cast<std::uint64_t>(source_.width));
    std::uint8_t* out = image_.Row(targetRow_);
    const std::uint32_t* acc = accumulator_.data();
    for (int j = 0; j < target_.width; ++j, out += 4) {
        std::uint64_t sum[Channels] = {};
        const auto column = static_cast<std::size_t>(j);
        const std::uint32_t* w = columnWeights_.data() + weightStart_[column];
        const std::uint32_t* px = acc + static_cast<std::size_t>(firstColumn_[column]) * Channels;
        for (int k = 0; k < columnCount_[column]; ++k, px += Channels) {
            for (int c = 0; c < Channels; ++c) {
                sum[c] += static_cast<std::uint64_t>(w[k]) * px[c];
            }
        }
        if constexpr (Channels == 3) { // RGB in, BGRA out
            out[0] = divider.Mean(sum[2]);
            out[1] = divider.Mean(sum[1]);
            out[2] = divider.Mean(sum[0]);
            out[3] = 255;
        } else {
            for (int c = 0; c < Channels; ++c) {
                out[c] = divider.Mean(sum[c]);
            }
        }
    }
}

void AreaReducer::FinishRow() {
    if (plainRows_ > 0) {
        FoldPlainRows();
    }
    if (layout_ == Layout::Rgb) {
        FinishRowOf<3>();
    } else {
        FinishRowOf<4>();
    }
    std::fill(accumulator_.begin(), accumulator_.end(), 0U);
    ++targetRow_;
}

Raster AreaReducer::Take() {
    // Rows never reached, of a picture cut short: black for a photo, clear for the others.
    const std::uint8_t alpha = layout_ == Layout::Rgb ? 255 : 0;
    for (int y = targetRow_; y < target_.height; ++y) {
        std::uint8_t* row = image_.Row(y);
        std::fill(row, row + image_.RowBytes(), 0);
        for (std::size_t i = 3; i < image_.RowBytes(); i += 4) {
            row[i] = alpha;
        }
    }
    targetRow_ = target_.height;
    return std::move(image_);
}

} // namespace picture::helper
