// Reads the picture helper's reply as it arrives, trusting none of it.
#include "ReplyReader.h"

#include "FitInside.h"
#include "HelperReply.h"

#include <QtEndian>

#include <cstring>

namespace picture::client {

namespace {

// Turns a stream of bytes that may be cut anywhere into a checked picture or a failure reason.
// Feed gathers the header in header_ and has ParseHeader examine it, first with the fixed fields
// and again as the sizes come in; once that has allocated the renderings, Feed copies the
// remaining bytes straight into them, one after another. Until then picture_.renderings stays
// empty, which is how Feed tells header from pixels. A mismatch goes through Done, after which
// further bytes leave the state Invalid.
QSize Fitted(QSize own, QSize box) {
    const protocol::Size s =
        protocol::FitInside({own.width(), own.height()}, {box.width(), box.height()});
    return {s.width, s.height};
}

constexpr qsizetype kFieldBytes = 4;

std::uint32_t Field(const QByteArray& bytes, int index) {
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + index * kFieldBytes);
}

} // namespace

ReplyReader::ReplyReader(std::vector<QSize> sizes, bool fit)
    : sizes_(std::move(sizes)), fit_(fit) {}

ReplyReader::State ReplyReader::Done(State state) {
    state_ = state;
    // Pixels copied so far are dropped, so an invalid reply leaves no partial picture to take,
    // even when the extra byte came after a complete one.
    if (state == State::Invalid) {
        picture_ = LoadedPicture();
    }
    return state_;
}

// Checks the fixed fields and the sizes once all of them have arrived; allocates the renderings.
bool ReplyReader::ParseHeader() {
    using namespace protocol;
    if (Field(header_, 0) != kMagic || Field(header_, 1) != kVersion) {
        return false;
    }
    const std::uint32_t status = Field(header_, 2);
    const std::uint32_t code = Field(header_, 3);
    const std::uint32_t width = Field(header_, 4), height = Field(header_, 5);
    const std::uint32_t flags = Field(header_, 6), count = Field(header_, 7);
    if (status != kLoaded) {
        // A failure carries no picture, so its picture fields must be zero; the upper bound on
        // status also keeps the cast below within the known reasons.
        if (status > kLastFailure || width != 0 || height != 0 || flags != 0 || count != 0) {
            return false;
        }
        failure_ = static_cast<Failure>(status);
        // Only a number libjpeg has, and only with a JPEG failure.
        if (failure_ == Failure::Jpeg
                ? code < 1 || code >= static_cast<std::uint32_t>(kJpegMessageCount)
                : code != 0) {
            return false;
        }
        code_ = static_cast<int>(code);
        return true;
    }
    // Checked while still unsigned: at most 1048576 a side, so the casts to int below cannot
    // overflow.
    if (status != kLoaded || code != 0 || (flags & ~kDrawnAtOwnSize) != 0 || width < 1 ||
        height < 1 || width > 1u << 20 || height > 1u << 20 || (fit_ && flags != 0)) {
        return false;
    }
    const QSize own(static_cast<int>(width), static_cast<int>(height));
    const std::vector<QSize> expected =
        fit_ ? std::vector<QSize>{Fitted(own, sizes_.front())} : sizes_;
    // Feed multiplies this count to learn how many bytes to wait for, so a wrong one is refused
    // before it is used there.
    if (count != expected.size()) {
        return false;
    }
    const qsizetype fixed = kHeaderFields * kFieldBytes;
    if (header_.size() < fixed + static_cast<qsizetype>(count) * 2 * kFieldBytes) {
        return true; // the sizes have not all arrived
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QSize s(
            static_cast<int>(Field(header_, kHeaderFields + static_cast<int>(i) * 2)),
            static_cast<int>(Field(header_, kHeaderFields + static_cast<int>(i) * 2 + 1)));
        if (s != expected[i]) {
            return false;
        }
    }
    picture_.size = own;
    picture_.drawnAtOwnSize = (flags & kDrawnAtOwnSize) != 0;
    for (const QSize& s : expected) {
        picture_.renderings.emplace_back(s, QImage::Format_ARGB32_Premultiplied);
        if (picture_.renderings.back().isNull()) {
            return false;
        }
    }
    return true;
}

ReplyReader::State ReplyReader::Feed(const char* data, qsizetype size) {
    while (size > 0) {
        if (state_ != State::Pending) {
            return Done(State::Invalid);
        }
        if (picture_.renderings.empty()) {
            // Still in the header: the fixed fields, then (when loaded) two per rendering.
            const qsizetype fixed = protocol::kHeaderFields * kFieldBytes;
            qsizetype want = fixed - header_.size();
            // The fixed fields are in and their count has passed ParseHeader, so it can tell the
            // rest: two renderings need 2 * 2 * 4 = 16 bytes more.
            if (want <= 0) {
                want = fixed + static_cast<qsizetype>(Field(header_, 7)) * 2 * kFieldBytes -
                       header_.size();
            }
            const qsizetype take = std::min(want, size);
            header_.append(data, take);
            data += take;
            size -= take;
            if (header_.size() < fixed) {
                continue;
            }
            if (!ParseHeader()) {
                return Done(State::Invalid);
            }
            if (Field(header_, 2) != protocol::kLoaded) {
                state_ = State::Failed;
            }
            continue;
        }
        QImage& image = picture_.renderings[image_];
        const qsizetype total = image.sizeInBytes();
        // A chunk may end inside a pixel or span two renderings: with 100 bytes left to fill and
        // 250 at hand, 100 are copied here and the loop goes on with 150.
        const qsizetype take = std::min(total - offset_, size);
        std::memcpy(image.bits() + offset_, data, static_cast<std::size_t>(take));
        offset_ += take;
        data += take;
        size -= take;
        if (offset_ == total) {
            offset_ = 0;
            if (++image_ == picture_.renderings.size()) {
                state_ = State::Loaded;
            }
        }
    }
    return state_;
}

} // namespace picture::client
