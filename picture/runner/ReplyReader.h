// Reads the picture helper's reply as it arrives, trusting none of it.
#pragma once

#include "picture/protocol/FitInside.h"
#include "picture/protocol/HelperReply.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace picture::runner {

// A rendering as the reply carries it: premultiplied BGRA, rows top to bottom, no padding.
struct ReplyRendering {
    protocol::Size size;
    std::unique_ptr<std::uint8_t[]> bgra; // left as allocated until the reply fills it
    std::size_t Bytes() const {
        return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
    }
};

// The picture a loaded reply carries.
struct ReplyPicture {
    protocol::Size own;
    bool drawnAtOwnSize = false;
    std::vector<ReplyRendering> renderings;
};

class ReplyReader {
  public:
    enum class State { Pending, Loaded, Failed, Invalid };

    // What was asked for: one rendering per size, or with fit one rendering of the picture fitted
    // inside sizes[0]. A reply with any other sizes is invalid, so nothing larger is ever
    // allocated than what was asked for.
    ReplyReader(std::vector<protocol::Size> sizes, bool fit);

    // Takes the next bytes of the reply; the state turns Invalid at the first byte that cannot
    // belong to a valid reply, including any byte after a complete one.
    State Feed(const char* data, std::size_t size);
    State CurrentState() const { return state_; }

    // After Loaded: the picture. After Failed: why, and libjpeg's message number with
    // Failure::Jpeg.
    ReplyPicture TakePicture() { return std::move(picture_); }
    protocol::Failure Reason() const { return failure_; }
    int Code() const { return code_; }

  private:
    bool ParseHeader();
    bool ParseHeaderSafely();
    State Done(State state);

    std::vector<protocol::Size> sizes_;
    bool fit_;
    State state_ = State::Pending;
    std::string header_;
    protocol::Failure failure_ = protocol::Failure::NotValid;
    int code_ = 0;
    ReplyPicture picture_;
    std::size_t image_ = 0;  // the rendering being filled
    std::size_t offset_ = 0; // bytes of it already filled
};

} // namespace picture::runner
