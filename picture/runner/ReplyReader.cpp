// Reads the picture helper's reply as it arrives, trusting none of it.
#include "picture/runner/ReplyReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace picture::runner {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the reply's fields and pixels are little-endian as they lie in memory");

constexpr std::size_t kFieldBytes = 4;

// Copied with memcpy because the string's bytes need not be aligned for a 32-bit read. Nothing is
// checked here: the caller makes sure that header_ already holds the field.
std::uint32_t Field(const std::string& bytes, int index) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + static_cast<std::size_t>(index) * kFieldBytes, kFieldBytes);
    return value;
}

} // namespace

ReplyReader::ReplyReader(std::vector<protocol::Size> sizes, bool fit)
    : sizes_(std::move(sizes)), fit_(fit) {}

// Ends the reading in the given state. An invalid reply gives up its renderings at once, so pixels
// taken before the bad byte cannot be mistaken for a picture.
ReplyReader::State ReplyReader::Done(State state) {
    state_ = state;
    if (state == State::Invalid) {
        picture_ = ReplyPicture();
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
        // A failure carries no picture, so its size, flags and count must be zero. The status is
        // held to kLastFailure before the cast below makes a Failure of it.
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
    // The bound of 1048576 a side also keeps the casts to int below in range.
    if (status != kLoaded || code != 0 || (flags & ~kDrawnAtOwnSize) != 0 || width < 1 ||
        height < 1 || width > 1u << 20 || height > 1u << 20 || (fit_ && flags != 0)) {
        return false;
    }
    const Size own{static_cast<int>(width), static_cast<int>(height)};
    // The sizes are worked out here from the request; those in the reply are only compared with
    // them.
    const std::vector<Size> expected =
        fit_ ? std::vector<Size>{FitInside(own, sizes_.front())} : sizes_;
    // Checked as soon as the fixed fields are in, because Feed then collects as many sizes as
    // count says.
    if (count != expected.size()) {
        return false;
    }
    const std::size_t fixed = kHeaderFields * kFieldBytes;
    if (header_.size() < fixed + std::size_t{count} * 2 * kFieldBytes) {
        return true; // the sizes have not all arrived
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Size s{static_cast<int>(Field(header_, kHeaderFields + static_cast<int>(i) * 2)),
                     static_cast<int>(Field(header_, kHeaderFields + static_cast<int>(i) * 2 + 1))};
        if (s != expected[i]) {
            return false;
        }
    }
    picture_.own = own;
    picture_.drawnAtOwnSize = (flags & kDrawnAtOwnSize) != 0;
    // Allocated only after every size matched. A rendering in the list is also what turns Feed
    // from header to pixels.
    for (const Size& s : expected) {
        ReplyRendering rendering{s, nullptr};
        rendering.bgra.reset(new std::uint8_t[rendering.Bytes()]);
        picture_.renderings.push_back(std::move(rendering));
    }
    return true;
}

// The renderings asked for may not fit in memory any more: then no reply can be taken.
bool ReplyReader::ParseHeaderSafely() {
    try {
        return ParseHeader();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

ReplyReader::State ReplyReader::Feed(const char* data, std::size_t size) {
    while (size > 0) {
        // Bytes left over once the reply is Loaded or Failed make it Invalid, while an empty call
        // just returns the state.
        if (state_ != State::Pending) {
            return Done(State::Invalid);
        }
        if (picture_.renderings.empty()) {
            // Still in the header: the fixed fields, then (when loaded) two per rendering.
            const std::size_t fixed = protocol::kHeaderFields * kFieldBytes;
            // Never takes more than the header still lacks, so pixels arriving in the same call
            // stay out of header_. With a count of 3, the sizes take 24 bytes after the fixed
            // fields.
            const std::size_t want =
                header_.size() < fixed
                    ? fixed - header_.size()
                    : fixed + std::size_t{Field(header_, 7)} * 2 * kFieldBytes - header_.size();
            const std::size_t take = std::min(want, size);
            header_.append(data, take);
            data += take;
            size -= take;
            if (header_.size() < fixed) {
                continue;
            }
            // Runs again for each piece of the sizes that arrives, and allocates nothing until
            // they are whole.
            if (!ParseHeaderSafely()) {
                return Done(State::Invalid);
            }
            if (Field(header_, 2) != protocol::kLoaded) {
                state_ = State::Failed;
            }
            continue;
        }
        ReplyRendering& image = picture_.renderings[image_];
        const std::size_t total = image.Bytes();
        // Stops at the end of this rendering: with 10 of 16 bytes filled and 9 arriving, 6 go here
        // and 3 go round the loop again.
        const std::size_t take = std::min(total - offset_, size);
        std::memcpy(image.bgra.get() + offset_, data, take);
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

} // namespace picture::runner
